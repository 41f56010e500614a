#pragma once
// The main menu: its panels, the loading overlay on every panel switch, a one-step back
// history, the selection chain mode → theme → weather → character with each choice stored,
// interstitials at fixed points, free coins for a video, the coin balance, and loading the
// scene named by the selected mode behind the overlay. One per menu scene.
//
// The current panel is the first shown of DailyRewardPanel, ModeSelectionPanel, ThemePanel,
// PlayerPanel, MainMenuPanel; the other panels are never current, even while shown.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/frontend/loading_panel.h"

namespace rr {

class AsyncOperation;
class Text;

class MainMenuManager final : public Behaviour {
 public:
  static constexpr float PanelSwitchSeconds = 6;
  static constexpr int FreeCoinsReward = 100;

  static inline Ref<MainMenuManager> Instance;

  Ref<GameObject> ExitPanel;
  Ref<GameObject> MainMenuPanel;
  Ref<GameObject> ModeSelectionPanel;
  Ref<GameObject> PlayerPanel;
  Ref<GameObject> ThemePanel;
  Ref<GameObject> WeatherPanel;
  Ref<GameObject> SettingPanel;
  Ref<GameObject> SpinPanel;
  Ref<GameObject> DailyRewardPanel;
  Ref<Text> CashText;
  LoadingPanel loadingPanel;
  std::vector<Ref<GameObject>> panelHistory;  // a stack; never more than one entry
  Ref<GameObject> lastActivePanel;

  // Buttons.
  void ShowModeSelectionPanel();
  void SelectMode(const std::string& modeName);
  void ShowThemePanel();
  void SelectTheme(const std::string& modeName);
  void ShowWeatherPanel();
  void SelectWeather(const std::string& modeName);
  void ShowPlayerPanel();
  void SwitchSceneAsync();
  void ShowMainMenuPanel();
  void ShowExitPanel();
  void ManageExit(bool confirmExit);
  void TogglePanel(const Ref<GameObject>& targetPanel, bool isOpen);
  void OnTapSettingBtn();
  void OnTapSpinBtn(bool isOpen);
  void OnTapRewardBtn(bool isOpen);
  void OnTapBack();
  void OnTapLink(const std::string& link);
  void GetFreeCoins();
  void ShowInter();

  // A panel switch or a scene load is running behind the overlay.
  bool IsLoading() const;
  // Some panel (or the loading overlay) is on screen.
  bool AnyPanelShown() const;

  void Awake() override;
  void Start() override;
  void Describe(Inspector& in) const override;

 private:
  void DeactivateAllPanels();
  void TogglePanel(const Ref<GameObject>& panel);
  void SwitchTo(const Ref<GameObject>& newPanel);
  Coroutine SwitchPanelAsync(Ref<GameObject> newPanel);
  Coroutine LoadSceneAsync();
  Coroutine UpdateLoadingPanelAsync(float duration, std::shared_ptr<AsyncOperation> load);
  void UpdateLoadingUI(float progress);
  void PushPanelToHistory();
  void RestorePreviousPanel();
  GameObject* GetCurrentActivePanel() const;
  // The mode's scene is loading: PLAY and panel switches wait for it to take over.
  bool LeavingForTheMode() const;

  CoroutineHandle switching_;
  std::shared_ptr<AsyncOperation> sceneLoad_;
};

}  // namespace rr
