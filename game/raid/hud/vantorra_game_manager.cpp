/*
 * Sets up a raid run and hands control to one character. Start exchanges start points and calls
 * StartGame, which sets the sky, switches the other characters off and puts the chosen one in
 * SelectedPlayerOnReward; OnPlayerUnlock then copies that reference into CurrentPlayerSteal and
 * enables the character. The attack and interact handlers read CurrentPlayerSteal at each press,
 * so they follow a change of character without being rewired. SelectedPlayerOnReward must
 * therefore be set before OnPlayerUnlock is called.
 */
#include "game/raid/hud/vantorra_game_manager.h"

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "game/foundation/pref_manager.h"
#include "game/foundation/selected_character.h"
#include "game/raid/bases/base_cycle_manager.h"
#include "game/raid/bases/base_slot_manager.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/camera/camera_orbit_controller.h"
#include "game/raid/camera/nav_mesh_path_visualizer.h"
#include "game/raid/combat/attack_collision_controller.h"
#include "game/raid/combat/nearest_enemy_detector.h"
#include "game/raid/hud/ui_manager.h"
#include "game/raid/player/player_character_controller.h"

namespace rr {

namespace {
Ref<VantorraGameManager> instance;

// Accepts null, so optional components can be passed straight from a Ref or a GetComponent lookup.
void Enable(Component* c) {
  if (c) c->SetEnabled(true);
}
void Disable(Component* c) {
  if (c) c->SetEnabled(false);
}
}  // namespace

VantorraGameManager* VantorraGameManager::Instance() { return instance.get(); }

// Works on components and leaves the game object's active flag alone, which is why OnPlayerUnlock
// has to enable each of them again.
void VantorraGameManager::SwitchOff(PlayerCharacterController& character) {
  Disable(character.animator.get());
  Disable(character.controller.get());
  Disable(&character);
  Disable(character.targetDetector.get());
  Disable(character.GetComponent<NavMeshPathVisualizer>());
}

void VantorraGameManager::Awake() { instance = this; }

void VantorraGameManager::Start() {
  // Done here and not in StartGame: a restart calls StartGame again, and a second exchange would
  // swap the two characters once more.
  PlaceSelectedCharacterAtStart();
  StartGame();
  UiManager* hud = UiManager::Instance();
  if (!hud) return;
  hud->SetGameState(GameState::Playing);
  if (GameObject* panel = hud->GamePlayPanel.get()) panel->SetActive(true);
}

void VantorraGameManager::StartGame() {
  ApplySkyboxFromPrefs();
  if (GameObject* env = Env.get()) env->SetActive(true);

  const int selected = SelectedCharacter::StartIndex(static_cast<int>(Players.size()));
  // With three entries and index 1 selected, entries 0 and 2 are switched off here; null entries
  // and objects without the controller are skipped.
  for (int i = 0; i < static_cast<int>(Players.size()); ++i)
    if (i != selected && Players[i])
      if (auto* waiting = Players[i]->GetComponent<PlayerCharacterController>()) SwitchOff(*waiting);
  GameObject* first = Players.empty() ? nullptr : Players[selected].get();
  SelectedPlayerOnReward = first ? first->GetComponent<PlayerCharacterController>() : nullptr;
  // Deactivated before the hand-over, so OnPlayerUnlock can enable the components first and
  // activate the body last. On a restart this also cuts off a stand-up sequence that is still
  // running.
  if (first) first->SetActive(false);
  OnPlayerUnlock();

  if (UiManager* hud = UiManager::Instance()) hud->SetGameState(GameState::Playing);
  Enable(OrbitCamera.get());
}

// The character chosen in the menu takes the first character's start point, and the first
// one waits where the chosen one stood.
void VantorraGameManager::PlaceSelectedCharacterAtStart() {
  const int selected = SelectedCharacter::StartIndex(static_cast<int>(Players.size()));
  if (selected == 0) return;
  Transform* a = Players[0] ? Players[0]->transform() : nullptr;
  Transform* b = Players[selected] ? Players[selected]->transform() : nullptr;
  if (!a || !b) return;
  // Copies are taken first because the next call overwrites this transform, and the second
  // character still needs the old values.
  const Vector3 position = a->position();
  const Quaternion rotation = a->rotation();
  a->SetPositionAndRotation(b->position(), b->rotation());
  b->SetPositionAndRotation(position, rotation);
}

void VantorraGameManager::ApplySkyboxFromPrefs() {
  std::string theme = PrefManager::SelectedTheme();
  std::string weather = PrefManager::SelectedWeather();
  for (const SkyboxPreset& preset : skyboxes) {
    // Both theme and weather must match exactly, and the first matching preset wins. With no match
    // the current sky stays and a warning is logged.
    if (preset.theme != theme || preset.weather != weather) continue;
    Debug::Log("Applying Skybox for Theme=" + theme + ", Weather=" + weather, this);
    RenderSettings& settings = RenderSettings::Current();
    settings.skybox = preset.skybox;
    settings.UpdateEnvironment();
    return;
  }
  Debug::LogWarning("Skybox not found for Theme=" + theme + ", Weather=" + weather, this);
}

void VantorraGameManager::OnPlayerUnlock() {
  // Assigned before the null check, so an empty selection also clears the current character, and
  // the attack and interact buttons then do nothing.
  CurrentPlayerSteal = SelectedPlayerOnReward;
  PlayerCharacterController* player = CurrentPlayerSteal.get();
  if (!player) return;
  GameObject* body = player->gameObject();

  Enable(player->animator.get());
  Enable(player->controller.get());
  Enable(player);
  Enable(player->targetDetector.get());
  Enable(body->GetComponent<Collider>());

  if (CameraOrbitController* orbit = OrbitCamera.get()) orbit->target = player->transform();

  // The character's zone is filled in by its OnEnable, which may not have run yet for an object
  // that is still inactive here, so the rotation's player base serves as the fallback.
  HomeBaseZone* base = player->zone.get();
  if (!base)
    if (BaseCycleManager* cycle = BaseCycleManager::Instance()) base = cycle->PlayerBase.get();
  if (base) base->OnOwnerChanged(player);

  if (UiManager* hud = UiManager::Instance())
    if (Button* unlock = hud->UnlockPlayerOnRewardBtn.get()) unlock->gameObject()->SetActive(false);

  Enable(body->GetComponent<NavMeshPathVisualizer>());

  // The weapon is looked up once the character is active: the engine's child search skips
  // inactive objects, and a run's first character is still inactive until here, which left
  // it swinging at nothing with the bat in its hand.
  body->SetActive(true);
  player->CurrentWeapon = body->GetComponentInChildren<AttackCollisionController>();
}

void VantorraGameManager::OnAttackButton() {
  if (PlayerCharacterController* player = CurrentPlayerSteal.get()) player->OnAttackButton();
}

void VantorraGameManager::OnInteractButtonPressed() {
  if (PlayerCharacterController* player = CurrentPlayerSteal.get()) player->OnStealButtonPressed();
}

// Selling goes to the slot and not to the character; with no active slot the press has no effect.
void VantorraGameManager::OnSellItem() {
  if (BaseSlotManager* slot = ActiveSlot.get()) slot->SellItem();
}

void VantorraGameManager::Describe(Inspector& in) const {
  in.Field("CurrentPlayerSteal", CurrentPlayerSteal);
  in.Field("SelectedPlayerOnReward", SelectedPlayerOnReward);
  in.Field("OrbitCamera", OrbitCamera);
  in.Field("ActiveSlot", ActiveSlot);
  in.Field("Env", Env);
  in.BeginArray("Players");
  for (const auto& p : Players) in.Field("", p);
  in.EndArray();
  in.BeginArray("skyboxes");
  for (const SkyboxPreset& s : skyboxes) {
    in.BeginObject("");
    in.Field("theme", s.theme);
    in.Field("weather", s.weather);
    in.Field("skybox", s.skybox.name);
    in.EndObject();
  }
  in.EndArray();
}

}  // namespace rr
