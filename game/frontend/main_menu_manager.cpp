/*
 * Drives the menu: it shows one panel after another, remembers where to go back to, and finally
 * loads the scene of the chosen mode. The selection steps store the choice, remember the visible
 * panel and call SwitchTo, which hides everything behind the loading overlay for a moment.
 * Settings, spin and daily reward go through TogglePanel and appear at once. Panel switches and
 * the scene load share one coroutine handle, so a new one stops the last. Once a scene load is
 * under way, further switches are ignored until it is done.
 */
#include "game/frontend/main_menu_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/admob_ads_manager.h"
#include "game/foundation/coin_counters.h"
#include "game/foundation/pref_manager.h"

namespace rr {
namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* g = object.get()) g->SetActive(shown);
}

bool Shown(const Ref<GameObject>& object) { return object && object->activeSelf(); }

}  // namespace

void MainMenuManager::Awake() {
  Instance = this;
  CoinCounters::Register(*this, [this](const std::string& text) {
    if (Text* t = CashText.get()) t->text = text;
  });
}

void MainMenuManager::Start() {
  DeactivateAllPanels();
  SetShown(MainMenuPanel, true);
  // The history starts afresh with the home panel as its one entry.
  panelHistory.clear();
  if (MainMenuPanel) panelHistory.push_back(MainMenuPanel);
  PrefManager::UpdateCoinUI();
}

bool MainMenuManager::IsLoading() const { return Shown(loadingPanel.LoadingParent); }

// ---- Panels and history ----

void MainMenuManager::DeactivateAllPanels() {
  for (const Ref<GameObject>* p : {&PlayerPanel, &ExitPanel, &MainMenuPanel, &WeatherPanel, &ThemePanel,
                                   &ModeSelectionPanel, &SettingPanel, &SpinPanel, &DailyRewardPanel})
    SetShown(*p, false);
  SetShown(loadingPanel.LoadingParent, false);
}

GameObject* MainMenuManager::GetCurrentActivePanel() const {
  // The order decides when several are shown: the home panel is last, so a panel shown over it is
  // reported first. The result is null when none of these five is active.
  for (const Ref<GameObject>* p : {&DailyRewardPanel, &ModeSelectionPanel, &ThemePanel, &PlayerPanel, &MainMenuPanel})
    if (Shown(*p)) return p->get();
  return nullptr;
}

void MainMenuManager::PushPanelToHistory() {
  GameObject* current = GetCurrentActivePanel();
  if (!current) return;
  if (!panelHistory.empty() && panelHistory.back().get() == current) return;
  // Clearing first keeps the history to one entry, so going back reaches one step. After home,
  // mode selection and theme, it holds just mode selection; a second step back finds it empty and
  // OnTapBack shows the home panel.
  panelHistory.clear();
  panelHistory.push_back(current);
}

void MainMenuManager::RestorePreviousPanel() {
  if (panelHistory.empty()) return;
  Ref<GameObject> previous = panelHistory.back();
  // The entry is used up, so the next step back cannot return to the same panel.
  panelHistory.pop_back();
  SetShown(previous, true);
}

void MainMenuManager::TogglePanel(const Ref<GameObject>& targetPanel, bool isOpen) {
  if (isOpen) {
    GameObject* current = GetCurrentActivePanel();
    lastActivePanel = current;
    // Opening the panel that is already current neither hides it nor makes it its own way back.
    if (current && current != targetPanel.get()) {
      PushPanelToHistory();
      current->SetActive(false);
    }
    SetShown(targetPanel, true);
  } else {
    SetShown(targetPanel, false);
    RestorePreviousPanel();
  }
}

// Unlike the version with isOpen, closing here leads to the home panel and ignores the history;
// ManageExit uses that when the player declines to quit.
void MainMenuManager::TogglePanel(const Ref<GameObject>& panel) {
  if (Shown(panel)) {
    SetShown(panel, false);
    SetShown(MainMenuPanel, true);
    return;
  }
  // Must come before the hiding below, since the push looks for the panel that is still shown.
  PushPanelToHistory();
  if (GameObject* current = GetCurrentActivePanel()) current->SetActive(false);
  SetShown(panel, true);
}

void MainMenuManager::OnTapBack() {
  if (GameObject* current = GetCurrentActivePanel()) current->SetActive(false);
  RestorePreviousPanel();
  // With nothing remembered, hiding the panel alone left a blank menu with nothing to tap and no
  // way on: the home panel comes back instead.
  if (!AnyPanelShown()) SetShown(MainMenuPanel, true);
}

bool MainMenuManager::AnyPanelShown() const {
  for (const Ref<GameObject>* p : {&PlayerPanel, &ExitPanel, &MainMenuPanel, &WeatherPanel, &ThemePanel,
                                   &ModeSelectionPanel, &SettingPanel, &SpinPanel, &DailyRewardPanel})
    if (Shown(*p)) return true;
  return Shown(loadingPanel.LoadingParent);
}

// ---- The selection chain ----

void MainMenuManager::ShowModeSelectionPanel() {
  // The push comes before SwitchTo, whose coroutine hides the panel that the push has to find. The
  // other steps of the chain keep the same order.
  PushPanelToHistory();
  SwitchTo(ModeSelectionPanel);
}

void MainMenuManager::SelectMode(const std::string& modeName) {
  // LoadSceneAsync later reads this value back as the name of the scene to load.
  PrefManager::SetSelectedMode(modeName);
  ShowThemePanel();
}

void MainMenuManager::ShowThemePanel() {
  PushPanelToHistory();
  SwitchTo(ThemePanel);
  ShowInter();
}

void MainMenuManager::SelectTheme(const std::string& modeName) {
  PrefManager::SetSelectedTheme(modeName);
  ShowWeatherPanel();
}

void MainMenuManager::ShowWeatherPanel() {
  PushPanelToHistory();
  SwitchTo(WeatherPanel);
}

void MainMenuManager::SelectWeather(const std::string& modeName) {
  PrefManager::SetSelectedWeather(modeName);
  ShowPlayerPanel();
}

void MainMenuManager::ShowPlayerPanel() {
  PushPanelToHistory();
  SwitchTo(PlayerPanel);
  ShowInter();
}

void MainMenuManager::ShowMainMenuPanel() { SwitchTo(MainMenuPanel); }

void MainMenuManager::ShowExitPanel() {
  PushPanelToHistory();
  SwitchTo(ExitPanel);
  ShowInter();
}

void MainMenuManager::ManageExit(bool confirmExit) {
  if (confirmExit)
    Application::Quit();
  else
    TogglePanel(ExitPanel);
}

void MainMenuManager::OnTapSettingBtn() { TogglePanel(SettingPanel, true); }
void MainMenuManager::OnTapSpinBtn(bool isOpen) { TogglePanel(SpinPanel, isOpen); }
void MainMenuManager::OnTapRewardBtn(bool isOpen) { TogglePanel(DailyRewardPanel, isOpen); }

void MainMenuManager::OnTapLink(const std::string& link) { Application::OpenURL(link); }

void MainMenuManager::ShowInter() {
  if (AdmobAdsManager* ads = AdmobAdsManager::Instance.get()) ads->ShowInterstitial();
}

void MainMenuManager::GetFreeCoins() {
  AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
  if (!ads) return;
  // The slot is filled before the video is asked for, and replaced, never added to: one
  // watched video pays once. A menu that is gone by then pays nothing.
  AdmobAdsManager::NotifyReward = [menu = Ref<MainMenuManager>(this)] {
    if (!menu) return;
    PrefManager::AddCoins(FreeCoinsReward, CoinCause::VideoReward);
    PrefManager::Save();
    AdmobAdsManager::NotifyReward = nullptr;
  };
  ads->ShowRewardedAd();
}

// ---- The overlay ----

bool MainMenuManager::LeavingForTheMode() const { return sceneLoad_ && !sceneLoad_->isDone(); }

void MainMenuManager::SwitchTo(const Ref<GameObject>& newPanel) {
  if (LeavingForTheMode()) return;
  // After two quick taps only the second panel appears. The stopped switch may leave the overlay
  // up, but the new one begins by hiding everything.
  StopCoroutine(switching_);
  switching_ = StartCoroutine(SwitchPanelAsync(newPanel));
}

Coroutine MainMenuManager::SwitchPanelAsync(Ref<GameObject> newPanel) {
  DeactivateAllPanels();
  SetShown(loadingPanel.LoadingParent, true);
  // Without a load this is a plain timed wait that fills the bar.
  co_await UpdateLoadingPanelAsync(PanelSwitchSeconds, nullptr);
  SetShown(newPanel, true);
  SetShown(loadingPanel.LoadingParent, false);
}

void MainMenuManager::SwitchSceneAsync() {
  // A load once asked for is queued until it is let in: stopping its wait would leave it at
  // the head of the queue for good, holding back every load asked for after it.
  if (LeavingForTheMode()) return;
  // A panel switch still running would hide the overlay when it ends, in the middle of the load.
  StopCoroutine(switching_);
  switching_ = StartCoroutine(LoadSceneAsync());
  ShowInter();
}

Coroutine MainMenuManager::LoadSceneAsync() {
  SetShown(loadingPanel.LoadingParent, true);
  const std::string mode = PrefManager::SelectedMode();
  std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(mode);  // logs a name it does not know
  if (!load) {
    // A damaged or old store names no scene: back home rather than a dead overlay.
    DeactivateAllPanels();
    // sceneLoad_ is not set on this path, so the menu goes on accepting panel switches.
    SetShown(MainMenuPanel, true);
    co_return;
  }
  // Holds the loaded scene back until the overlay has been up for LoadingTime.
  load->allowSceneActivation = false;
  // From here LeavingForTheMode is true until the load is done, which blocks SwitchTo and a second
  // scene load.
  sceneLoad_ = load;
  co_await UpdateLoadingPanelAsync(loadingPanel.LoadingTime, load);
}

// Fills the bar by elapsed time, not by load progress: 4 of 8 seconds show 50%. A given load is
// let in once the time is up and its progress has reached 0.9, whichever comes later.
Coroutine MainMenuManager::UpdateLoadingPanelAsync(float duration, std::shared_ptr<AsyncOperation> load) {
  float elapsed = 0;
  bool allowed = false;
  while (elapsed < duration) {
    elapsed += Time::deltaTime();
    UpdateLoadingUI(duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f);
    // The time test can pass only in the loop's last round, so a load that is ready early still
    // waits out the duration.
    if (load && !allowed && load->progress() >= 0.9f && elapsed >= duration) {
      load->allowSceneActivation = true;
      allowed = true;
    }
    co_await NextFrame();
  }
  // A panel switch, or a load let in during the last round, has nothing left to wait for.
  if (!load || allowed) co_return;
  // The time is up but the scene is not ready: the bar stays full while the load catches up. This
  // also draws the bar when duration is 0 and the loop never ran.
  UpdateLoadingUI(1);
  while (load->progress() < 0.9f) co_await NextFrame();
  load->allowSceneActivation = true;
}

void MainMenuManager::UpdateLoadingUI(float progress) {
  if (Image* fill = loadingPanel.LoadingFiller.get()) fill->SetFillAmount(progress);
  // The percentage is rounded to the nearest whole number: 0.566 shows as 57%, where a plain cast
  // would give 56%.
  if (Text* text = loadingPanel.LoadingProgressTxt.get())
    text->text = std::to_string(static_cast<int>(std::lround(progress * 100))) + "%";
}

void MainMenuManager::Describe(Inspector& in) const {
  in.Field("ExitPanel", ExitPanel);
  in.Field("MainMenuPanel", MainMenuPanel);
  in.Field("ModeSelectionPanel", ModeSelectionPanel);
  in.Field("PlayerPanel", PlayerPanel);
  in.Field("ThemePanel", ThemePanel);
  in.Field("WeatherPanel", WeatherPanel);
  in.Field("SettingPanel", SettingPanel);
  in.Field("SpinPanel", SpinPanel);
  in.Field("DailyRewardPanel", DailyRewardPanel);
  in.Field("CashText", CashText);
  in.BeginObject("loadingPanel");
  loadingPanel.Describe(in);
  in.EndObject();
  in.BeginArray("panelHistory");
  for (const auto& p : panelHistory) in.Field("", p);
  in.EndArray();
  in.Field("lastActivePanel", lastActivePanel);
  // Worked out at the time of the call from what is shown, not kept in a field.
  in.Field("currentPanel", GetCurrentActivePanel());
}

}  // namespace rr
