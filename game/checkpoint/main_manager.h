#pragma once
// A small stand-alone menu screen: main, mode, exit and loading panels, the player's coin
// balance, and a scene loaded by build index behind the loading panel.
#include <string_view>

#include "engine/core/component.h"

namespace rr {
class Text;
}

namespace rr::checkpoint {

class MainManager final : public Behaviour {
 public:
  static constexpr float LoadingSeconds = 8;
  static constexpr float OffloadingSeconds = 5;

  Ref<Text> TotalCashTxt;
  Ref<GameObject> MainPanel;
  Ref<GameObject> ModePanel;
  Ref<GameObject> ExitPanel;
  Ref<GameObject> LoadingPanel;

  void OnPlayButton();
  // Loads the scene with build index Mode after the loading panel.
  void OnModeSelect(int Mode);
  // true quits; false opens or closes the exit panel.
  void ManageExit(bool confirmExit);
  void OnMainMenu();
  void OnPrivacyPolicyClicked(std::string_view privacyURL);

  void Start() override;
  void Describe(Inspector& in) const override;

 private:
  // Hides a shown panel and shows the main panel, or the other way round.
  void TogglePanel(const Ref<GameObject>& panel);
  void Offloading();
  Coroutine LoadAfterDelay(int buildIndex);
};

}  // namespace rr::checkpoint
