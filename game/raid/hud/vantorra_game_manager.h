#pragma once
// Runs a raid: applies the sky chosen in the menu, activates the environment, makes a
// character the current player (followed by the orbit camera) and routes the HUD's attack,
// interact and sell buttons to it. One per raid scene.
#include <vector>

#include "engine/core/component.h"
#include "game/raid/hud/skybox_preset.h"

namespace rr {

class BaseSlotManager;
class CameraOrbitController;
class PlayerCharacterController;

class VantorraGameManager final : public Behaviour {
 public:
  // The manager of the loaded raid scene; null when none.
  static VantorraGameManager* Instance();
  // A character that is not the current one stands where it is and hears no input: its
  // animator, character controller, controller, target detector and path line are off.
  // OnPlayerUnlock switches them on again.
  static void SwitchOff(PlayerCharacterController& character);

  Ref<PlayerCharacterController> CurrentPlayerSteal;
  Ref<PlayerCharacterController> SelectedPlayerOnReward;  // made current by the next OnPlayerUnlock
  Ref<CameraOrbitController> OrbitCamera;
  Ref<BaseSlotManager> ActiveSlot;  // the slot the player stands on
  Ref<GameObject> Env;
  // Every run starts with the character chosen in the menu when it is unlocked, else entry 0.
  std::vector<Ref<GameObject>> Players;
  std::vector<SkyboxPreset> skyboxes;

  // Starts or restarts a run inside the loaded scene (items, bases and coins keep their state).
  void StartGame();
  void OnPlayerUnlock();
  void OnAttackButton();
  void OnInteractButtonPressed();
  void OnSellItem();
  void ApplySkyboxFromPrefs();

  void Awake() override;
  void Start() override;
  void Describe(Inspector& in) const override;

 private:
  void PlaceSelectedCharacterAtStart();
};

}  // namespace rr
