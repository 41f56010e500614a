/*
 * Drives a menu by showing and hiding panels from button handlers. TogglePanel pairs a panel with
 * MainPanel, so that one is shown as the other is hidden. The loading panel is used in two ways:
 * OnPlayButton shows it for a fixed time, while OnModeSelect leaves it up until LoadAfterDelay
 * changes the scene.
 */
#include "game/checkpoint/main_manager.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/ui/text.h"
#include "game/ads/admob_ads_manager.h"
#include "game/foundation/pref_manager.h"

namespace rr::checkpoint {

namespace {
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* g = object.get()) g->SetActive(shown);
}
// An unset ref counts as hidden, so callers need no check of their own.
bool Shown(const Ref<GameObject>& object) {
  const GameObject* g = object.get();
  return g && g->activeSelf();
}
void ShowInterstitial() {
  if (AdmobAdsManager* ads = AdmobAdsManager::Instance.get()) ads->ShowInterstitial();
}
}  // namespace

void MainManager::Start() {
  // The balance is read once here; a later change does not reach the label by itself.
  if (Text* t = TotalCashTxt.get()) t->text = std::to_string(PrefManager::Coins());
}

void MainManager::TogglePanel(const Ref<GameObject>& panel) {
  if (Shown(panel)) {
    SetShown(panel, false);
    SetShown(MainPanel, true);
  } else {
    SetShown(MainPanel, false);
    SetShown(panel, true);
  }
}

void MainManager::OnPlayButton() {
  // Clears a time scale left over from earlier play, such as the 0 of a pause.
  Time::SetTimeScale(1);
  SetShown(LoadingPanel, true);
  TogglePanel(ModePanel);
  // This wait is purely timed: no scene is loaded behind the panel.
  Invoke("Offloading", [this] { Offloading(); }, OffloadingSeconds);
  ShowInterstitial();
}

void MainManager::Offloading() { SetShown(LoadingPanel, false); }

void MainManager::OnModeSelect(int Mode) {
  StartCoroutine(LoadAfterDelay(Mode));
  SetShown(ModePanel, false);
  SetShown(LoadingPanel, true);
  ShowInterstitial();
}

// The index is taken by value, so the coroutine keeps its own copy across the wait.
Coroutine MainManager::LoadAfterDelay(int buildIndex) {
  co_await WaitForSeconds(LoadingSeconds);
  SceneManager::LoadScene(buildIndex);
}

void MainManager::ManageExit(bool confirmExit) {
  if (confirmExit)
    Application::Quit();
  else
    TogglePanel(ExitPanel);
}

// MainPanel is on both sides of the toggle here, and both branches end by showing it, so it ends
// up shown whatever its state was.
void MainManager::OnMainMenu() { TogglePanel(MainPanel); }

void MainManager::OnPrivacyPolicyClicked(std::string_view privacyURL) {
  // An empty view counts as blank too, since all_of is true for an empty range. The unsigned char
  // parameter matters: isspace is undefined for negative values, which plain char can give for
  // non-ASCII bytes.
  const bool blank = std::all_of(privacyURL.begin(), privacyURL.end(), [](unsigned char c) { return std::isspace(c); });
  if (blank) {
    Debug::LogWarning("Privacy URL is not set.", this);
    return;
  }
  Application::OpenURL(privacyURL);
}

void MainManager::Describe(Inspector& in) const {
  in.Field("TotalCashTxt", TotalCashTxt);
  in.Field("MainPanel", MainPanel);
  in.Field("ModePanel", ModePanel);
  in.Field("ExitPanel", ExitPanel);
  in.Field("LoadingPanel", LoadingPanel);
}

}  // namespace rr::checkpoint
