/*
 * Starts the menu load and a delayed app-open ad together, and holds the scene switch back until
 * SwitchDelay has passed. Start and OnAcceptPrivacy both go through StartSplashScreen, where
 * isLoading turns a repeated call into a no-op. Awake publishes the object as the current
 * IPrivacyAcceptor, so acceptance can also come from outside the panel. Update draws the bar from
 * its own clock and has no part in the switch.
 */
#include "game/frontend/splash_script.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/admob_ads_manager.h"

namespace rr {
namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* g = object.get()) g->SetActive(shown);
}

// An empty string counts as blank too, as all_of is true for an empty range. The characters are
// taken as unsigned because isspace is undefined for negative values other than EOF.
bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

void SplashScript::Awake() {
  Instance = this;
  IPrivacyAcceptor::Current = this;
}

void SplashScript::OnEnable() { isLoading = false; }

void SplashScript::Start() {
  StartSplashScreen();
  // Must follow StartSplashScreen, which hides the privacy panel and shows the loading screen; in
  // the other order the panel would vanish at once.
  if (showPrivacyUntilAccepted && PlayerPrefs::GetInt(PrivacyAcceptedKey, 0) != 1) ShowPrivacyPanel();
}

void SplashScript::OnAcceptPrivacy() {
  PlayerPrefs::SetInt(PrivacyAcceptedKey, 1);
  PlayerPrefs::Save();
  StartSplashScreen();
  // When the sequence was already running the panel still stands over the loading screen.
  SetShown(privacyPanel, false);
  SetShown(LoadingPanel, true);
}

void SplashScript::OnPrivacyPolicyClicked(const std::string& privacyURL) {
  if (Blank(privacyURL)) {
    Debug::LogWarning("Privacy URL is not set.", this);
    return;
  }
  Application::OpenURL(privacyURL);
}

void SplashScript::ShowPrivacyPanel() {
  SetShown(privacyPanel, true);
  SetShown(LoadingPanel, false);
}

void SplashScript::StartSplashScreen() {
  if (isLoading) return;
  isLoading = true;
  SetShown(privacyPanel, false);
  SetShown(LoadingPanel, true);
  StartCoroutine(LoadSceneAsync());
  Invoke("ShowAppOpen", [this] { ShowAppOpen(); }, AppOpenDelay);
}

void SplashScript::ShowAppOpen() {
  if (AdmobAdsManager* ads = AdmobAdsManager::Instance.get()) ads->ShowAppOpenAd();
}

Coroutine SplashScript::LoadSceneAsync() {
  // OnEnable clears isLoading, so the sequence can start again; the existing load is then reused
  // instead of making a second one.
  if (!asyncLoad) {
    asyncLoad = SceneManager::LoadSceneAsync(MenuSceneIndex);
    // Without this, a load that finishes early would switch scenes before the wait is over.
    if (asyncLoad) asyncLoad->allowSceneActivation = false;
  }
  co_await WaitForSeconds(SwitchDelay);
  if (asyncLoad) asyncLoad->allowSceneActivation = true;
}

void SplashScript::Update() {
  if (!isLoading) return;
  waited_ += Time::deltaTime();
  // The bar measures the wait, not the load: 2.5 s of 10 gives 0.25 and shows 25%. It stays at
  // 100% if the load takes longer.
  const float progress = std::clamp(waited_ / SwitchDelay, 0.0f, 1.0f);
  if (Image* bar = loadingBar.get()) bar->SetFillAmount(progress);
  if (Text* text = loadingText.get()) text->text = std::to_string(static_cast<int>(std::lround(progress * 100))) + "%";
}

void SplashScript::Describe(Inspector& in) const {
  in.Field("privacyPanel", privacyPanel);
  in.Field("LoadingPanel", LoadingPanel);
  in.Field("PrivacyAcceptedKey", PrivacyAcceptedKey);
  in.Field("asyncLoad", asyncLoad ? (asyncLoad->isDone() ? "done" : "loading") : "none");
  in.Field("asyncLoadProgress", asyncLoad ? asyncLoad->progress() : 0.0f);
  in.Field("isLoading", isLoading);
  in.Field("showPrivacyUntilAccepted", showPrivacyUntilAccepted);
}

}  // namespace rr
