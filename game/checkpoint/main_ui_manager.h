#pragma once
// The checkpoint HUD: the three decision buttons (let pass, shower, police), the info and
// warning panels, pause by time scale 0 and the way back to a scene by build index behind an
// 8-second loading panel.
//
// Enabling the HUD makes the decision buttons non-interactable and gives each exactly one
// run-time reaction, however often it is enabled. The worker (at the pay point) and the
// keypad make one of them interactable.
#include "engine/core/component.h"

namespace rr {
class Button;
class Text;
}  // namespace rr

namespace rr::checkpoint {

class MainUIManager final : public Behaviour {
 public:
  static constexpr float LoadingSeconds = 8;

  Ref<Button> letPassButton;   // pays the keyed salary, then the worker passes
  Ref<Button> ShowerButton;    // sends an empty-handed worker to the shower
  Ref<Button> policeButton;    // calls the police on the worker
  Ref<Button> ScannerButton;   // carried by the HUD; nothing reacts to it
  Ref<GameObject> LowCashPanel;
  Ref<GameObject> EnterSalaryPanel;
  Ref<GameObject> SuspiciousActivityPanel;
  Ref<GameObject> EmptyHandedPanel;
  Ref<GameObject> MaxSalaryWarningPanel;
  Ref<GameObject> PausePanel;
  Ref<GameObject> GamePlayPanel;
  Ref<GameObject> CompletePanel;
  Ref<GameObject> LoadingPanel;
  Ref<Text> CompleteCoinsTxt;  // the factory cash on the complete panel

  // Shows exactly one of GamePlayPanel and PausePanel; time scale 0 while paused. Pausing
  // asks the ad service for an interstitial.
  void OnTapTogglePause(bool pause);
  // Back to the scene with build index SceneName after the loading panel.
  void OnTapHome(int SceneName);
  // Makes the three decision buttons interactable or not; animations only when switched off.
  void SetDecisionButtons(bool interactable);
  void SetDecisionAnimations(bool on);

  void Awake() override;
  void OnEnable() override;
  void Describe(Inspector& in) const override;

 private:
  void OnLetPass();
  void OnShower();
  void OnPolice();
  Coroutine LoadAfterDelay(int buildIndex);
};

}  // namespace rr::checkpoint
