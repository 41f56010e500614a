/*
 * Runs interstitial and rewarded ads through the MAX SDK, from start-up through loading and
 * showing to the next load. Awake keeps a single live instance and starts the SDKs; once MAX
 * reports that it is initialized, the handlers of both formats are connected and their first loads
 * scheduled. From then on events drive the work: a failed load schedules a retry and a closed ad
 * requests its successor. A show uses an ad that is already loaded, or else asks for one.
 * Exceptions caught around SDK calls go to DropSdkFailure, and the caller carries on without an
 * ad.
 */
#include "game/ads/admob_ads_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "sdk/app_open_ad.h"
#include "sdk/banner_view.h"
#include "sdk/consent_form.h"
#include "sdk/firebase_analytics_sdk.h"
#include "sdk/max_mediation_sdk.h"
#include "sdk/mobile_ads_sdk.h"

namespace rr {
namespace {

// 2^min(6, attempt) seconds: 2, 4, 8, 16, 32, then 64 for good.
float RetryDelay(int attempt) { return std::ldexp(1.0f, std::min(6, attempt)); }

// A banner view as dumps show it: its unit, place and state, or null without a view.
void DescribeBanner(Inspector& in, std::string_view name, const BannerView* view) {
  if (!view) return in.Reference(name, nullptr);
  const BannerInfo& b = view->info();
  in.BeginObject(name);
  in.Field("adUnitId", b.adUnitId);
  in.Enum("position", ToString(b.position));
  in.Field("loaded", b.loaded);
  in.Field("shown", b.onScreen());
  in.EndObject();
}

}  // namespace

// --- start-up --------------------------------------------------------------------------------

void AdmobAdsManager::Awake() {
  // A second manager destroys its own game object and returns before changing any state or binding
  // any handler, so the live one stays the only listener to the SDK.
  if (AdmobAdsManager* live = Instance.get(); live && live != this) {
    Destroy(gameObject());
    return;
  }
  Instance = this;
  primaryAppOpen.AdUnitId = ADMOB_APPOPEN_AD_ID;
  DontDestroyOnLoad(gameObject());
  InitializeAllAds();
  FirebaseAnalyticsSdk::Get().SetAnalyticsCollectionEnabled(true);
}

void AdmobAdsManager::InitializeAllAds() {
  if (isInitializationTriggered) return;
  // Raised before the work starts, so a repeated or nested call returns at once.
  isInitializationTriggered = true;
  Log("Vok >> Initializing AdMob + MAX");
  InitAdmob();
  InitialMaxlovin();
}

void AdmobAdsManager::InitialMaxlovin() {
  if (maxEventsBound) return;
  // Set before the attempt and left set when it throws, so later calls from ReadyToShow or
  // CheckInitialization return without binding a second handler or starting the SDK again.
  maxEventsBound = true;
  Log("Initial Max AppLovin");
  try {
    MaxMediationSdk& max = MaxMediationSdk::Get();
    // Connected before InitializeSdk, so the event is heard even if the SDK raises it during that
    // call.
    maxHandlers_.push_back(max.sdkInitialized.Connect([this](const MaxSdkConfiguration&) { OnMaxInitialized(); }));
    max.InitializeSdk();
  } catch (...) {
    // A failing SDK must not take the game down; ads simply stay off.
    DropSdkFailure("InitializeSdk");
  }
}

void AdmobAdsManager::OnMaxInitialized() {
  InitializeInterstitialAds();
  InitializeRewardedAds();
  // Raised last: ReadyToShow lets a show through only once the handlers of both formats are in
  // place.
  isAdsInitialized = true;
}

bool AdmobAdsManager::CheckInitialization() {
  if (!isAdsInitialized) InitialMaxlovin();
  // Read again after the attempt, so the result is true on a first call only if the SDK reported
  // back while it was being started.
  return isAdsInitialized;
}

// Allows one new AdMob attempt per 20 seconds: the flag drops here and CanTryAgain raises it
// again. A call made offline, or with AdMob already up, returns before the flag drops and so does
// not use up the turn.
void AdmobAdsManager::TryingtoInitializedAgain() {
  if (isAdmobInitialized || !HasNetwork() || !trytoInitializeOnceMore) return;
  trytoInitializeOnceMore = false;
  InitAdmob();
  Invoke("CanTryAgain", [this] { CanTryAgain(); }, 20.0f);
}

void AdmobAdsManager::CanTryAgain() { trytoInitializeOnceMore = true; }

bool AdmobAdsManager::HasNetwork() const {
  const NetworkReachability r = Application::internetReachability();
  return r == NetworkReachability::ReachableViaCarrierDataNetwork || r == NetworkReachability::ReachableViaLocalAreaNetwork;
}

// Offline nothing shows; before the SDK is up, a show starts it and shows nothing this time.
bool AdmobAdsManager::ReadyToShow() {
  if (!HasNetwork()) return false;
  if (!isAdsInitialized) {
    InitialMaxlovin();
    return false;
  }
  return true;
}

// Call this only from inside a catch block. The bare throw raises the exception being handled once
// more to read its message; with none in flight it would end the program through std::terminate.
void AdmobAdsManager::DropSdkFailure(std::string_view call) {
  std::string line(call);
  line += ": ";
  try {
    throw;
  } catch (const std::exception& e) {
    line += e.what();
  } catch (...) {
    line += "unknown error";
  }
  // The call name and message together form the key, so a retry that keeps failing the same way
  // warns once, while a new message from the same call is still logged.
  if (std::find(reportedFailures_.begin(), reportedFailures_.end(), line) != reportedFailures_.end()) return;
  reportedFailures_.push_back(line);
  Debug::LogWarning("[AdmobAdsManager] Ad SDK call failed and was dropped: " + line, this);
}

void AdmobAdsManager::Log(std::string_view text) const {
  if (DebugMode) Debug::Log(text, this);
}

// --- interstitials ---------------------------------------------------------------------------

void AdmobAdsManager::InitializeInterstitialAds() {
  // The bound handlers hold a raw this, so they must not outlive the manager; their connections
  // are collected in maxHandlers_.
  auto& e = MaxMediationSdk::Get().interstitial;
  using std::placeholders::_1, std::placeholders::_2, std::placeholders::_3;
  maxHandlers_.push_back(e.loaded.Connect(std::bind(&AdmobAdsManager::OnInterstitialLoaded, this, _1, _2)));
  maxHandlers_.push_back(e.loadFailed.Connect(std::bind(&AdmobAdsManager::OnInterstitialLoadFailed, this, _1, _2)));
  maxHandlers_.push_back(e.displayed.Connect(std::bind(&AdmobAdsManager::OnInterstitialDisplayed, this, _1, _2)));
  maxHandlers_.push_back(e.clicked.Connect([](const std::string&, const MaxAdInfo&) {}));
  maxHandlers_.push_back(e.hidden.Connect(std::bind(&AdmobAdsManager::OnInterstitialHidden, this, _1, _2)));
  maxHandlers_.push_back(
      e.displayFailed.Connect(std::bind(&AdmobAdsManager::OnInterstitialDisplayFailed, this, _1, _2, _3)));
  maxHandlers_.push_back(e.revenuePaid.Connect([](const std::string&, const MaxAdInfo&) {}));
  // A show made during these eight seconds normally finds no ad and requests a load itself.
  Invoke("LoadInterstitial", [this] { LoadInterstitial(); }, 8.0f);
}

void AdmobAdsManager::LoadInterstitial() {
  // With no ad unit there is nothing to request. No load event follows either, so no retry gets
  // scheduled.
  if (LovinInter.empty()) return;
  // Loads also run from scheduled retries, outside any caller that could catch: a failing SDK
  // call is dropped here like every other one.
  try {
    MaxMediationSdk::Get().LoadInterstitial(LovinInter);
  } catch (...) {
    DropSdkFailure("LoadInterstitial");
  }
}

void AdmobAdsManager::RetryLoadInterstitialHelper() { LoadInterstitial(); }

void AdmobAdsManager::OnInterstitialLoaded(const std::string&, const MaxAdInfo&) { interRetryAttempt = 0; }

void AdmobAdsManager::OnInterstitialLoadFailed(const std::string&, const MaxErrorInfo&) {
  // After the fifth failed retry the count stays at MaxRetryAttempts until a load succeeds;
  // the next show or close starts a fresh load.
  if (interRetryAttempt > MaxRetryAttempts - 1) return;
  // The count goes up before the delay is worked out, so the first failure waits RetryDelay(1) = 2
  // seconds, the second 4 and the fifth 32. With a limit of 5, a sixth failure in a row schedules
  // nothing.
  ++interRetryAttempt;
  Invoke("RetryLoadInterstitialHelper", [this] { RetryLoadInterstitialHelper(); }, RetryDelay(interRetryAttempt));
}

void AdmobAdsManager::OnInterstitialDisplayed(const std::string&, const MaxAdInfo&) { ForeGroundedAD = true; }

// Requests a replacement but leaves lastFullScreenAdCloseTime alone, because no ad was on screen
// to be closed.
void AdmobAdsManager::OnInterstitialDisplayFailed(const std::string&, const MaxErrorInfo&, const MaxAdInfo&) {
  LoadInterstitial();
}

void AdmobAdsManager::OnInterstitialHidden(const std::string&, const MaxAdInfo&) {
  LoadInterstitial();
  // Rewarded videos write the same field, so it holds the latest close of either format.
  lastFullScreenAdCloseTime = Time::realtimeSinceStartup();
}

// Returns nothing, so an ad shown, a load started instead and a dropped failure all look alike to
// the caller.
void AdmobAdsManager::ShowInterstitial() {
  if (!ReadyToShow()) return;
  try {
    MaxMediationSdk& max = MaxMediationSdk::Get();
    if (max.IsInterstitialReady(LovinInter)) {
      Log("Vok >> MAX:Inter:Showing");
      max.ShowInterstitial(LovinInter);
    } else {
      Log("Vok >> MAX:Inter:NotReady_LoadingAgain");
      LoadInterstitial();
    }
  } catch (...) {
    // The service stays usable and the caller carries on without an ad.
    DropSdkFailure("ShowInterstitial");
  }
}

// --- rewarded videos -------------------------------------------------------------------------

void AdmobAdsManager::InitializeRewardedAds() {
  auto& e = MaxMediationSdk::Get().rewarded;
  using std::placeholders::_1, std::placeholders::_2, std::placeholders::_3;
  maxHandlers_.push_back(e.loaded.Connect(std::bind(&AdmobAdsManager::OnRewardedAdLoaded, this, _1, _2)));
  maxHandlers_.push_back(e.loadFailed.Connect(std::bind(&AdmobAdsManager::OnRewardedAdLoadFailed, this, _1, _2)));
  maxHandlers_.push_back(e.displayed.Connect(std::bind(&AdmobAdsManager::OnRewardedAdDisplayed, this, _1, _2)));
  maxHandlers_.push_back(e.clicked.Connect([](const std::string&, const MaxAdInfo&) {}));
  maxHandlers_.push_back(e.revenuePaid.Connect([](const std::string&, const MaxAdInfo&) {}));
  maxHandlers_.push_back(e.hidden.Connect(std::bind(&AdmobAdsManager::OnRewardedAdHidden, this, _1, _2)));
  maxHandlers_.push_back(
      e.displayFailed.Connect(std::bind(&AdmobAdsManager::OnRewardedAdDisplayFailed, this, _1, _2, _3)));
  maxHandlers_.push_back(
      e.receivedReward.Connect(std::bind(&AdmobAdsManager::OnRewardedAdReceivedReward, this, _1, _2, _3)));
  Invoke("LoadRewardedAd", [this] { LoadRewardedAd(); }, 8.0f);
}

void AdmobAdsManager::LoadRewardedAd() {
  if (LovinReward.empty()) return;
  try {
    MaxMediationSdk::Get().LoadRewardedAd(LovinReward);
  } catch (...) {
    DropSdkFailure("LoadRewardedAd");
  }
}

// Resetting the count makes the next failure wait 2 seconds again, however long the earlier delays
// had grown.
void AdmobAdsManager::OnRewardedAdLoaded(const std::string&, const MaxAdInfo&) { rewardRetryAttempt = 0; }

void AdmobAdsManager::OnRewardedAdLoadFailed(const std::string&, const MaxErrorInfo&) {
  ++rewardRetryAttempt;  // no cap: rewarded loads keep trying every 64 s at most
  Invoke("LoadRewardedAd", [this] { LoadRewardedAd(); }, RetryDelay(rewardRetryAttempt));
}

void AdmobAdsManager::OnRewardedAdDisplayed(const std::string&, const MaxAdInfo&) {
  ForeGroundedAD = true;
  // Each display opens one possible payment; OnRewardedAdReceivedReward compares this count with
  // the display it last paid for.
  ++rewardedDisplays_;
}

// The closed callback runs here too, so a caller waiting for the video to end is not left hanging
// when it never appeared. This handler counts no display, so it makes no new reward due.
void AdmobAdsManager::OnRewardedAdDisplayFailed(const std::string&, const MaxErrorInfo&, const MaxAdInfo&) {
  LoadRewardedAd();
  if (NotifyRewardedAdClosed) NotifyRewardedAdClosed();
}

void AdmobAdsManager::OnRewardedAdHidden(const std::string&, const MaxAdInfo&) {
  // The next load is requested before the callback runs, so game code reacting to the close does
  // not delay it. The callback says nothing about payment, as the reward may still arrive
  // afterwards.
  LoadRewardedAd();
  lastFullScreenAdCloseTime = Time::realtimeSinceStartup();
  if (NotifyRewardedAdClosed) NotifyRewardedAdClosed();
}

void AdmobAdsManager::OnRewardedAdReceivedReward(const std::string&, const MaxReward&, const MaxAdInfo&) {
  // One payment per displayed video, whether the reward comes before or after the close and
  // however often the SDK reports it. The reported label and amount are not used.
  if (rewardedDisplayPaid_ == rewardedDisplays_) return;
  // Say two displays are counted and the mark stands at 1: the first report moves it to 2 and
  // pays, and a repeat finds 2 against 2 and stops. Moving the mark before the callback also
  // covers a report that arrives while NotifyReward is running.
  rewardedDisplayPaid_ = rewardedDisplays_;
  if (NotifyReward) NotifyReward();
}

// True means only that the SDK was asked to show a loaded video; whether it appeared, closed or
// earned a reward is reported through the handlers. False covers being offline, an SDK not yet
// initialized, no loaded ad (a load is then requested) and an exception from the SDK.
bool AdmobAdsManager::ShowRewardedAd() {
  if (!ReadyToShow()) return false;
  try {
    MaxMediationSdk& max = MaxMediationSdk::Get();
    if (max.IsRewardedAdReady(LovinReward)) {
      max.ShowRewardedAd(LovinReward);
      return true;
    }
    LoadRewardedAd();
  } catch (...) {
    DropSdkFailure("ShowRewardedAd");
  }
  return false;
}

// --- inspector -------------------------------------------------------------------------------

void AdmobAdsManager::Describe(Inspector& in) const {
  in.Field("LovinInter", LovinInter);
  in.Field("LovinReward", LovinReward);
  in.Field("ADMOB_APP_ID", ADMOB_APP_ID);
  in.Field("ADMOB_BANNER_AD_ID", ADMOB_BANNER_AD_ID);
  in.Field("ADMOB_APPOPEN_AD_ID", ADMOB_APPOPEN_AD_ID);
  in.Field("ADMOB_MEDIUMBANNER_AD_ID", ADMOB_MEDIUMBANNER_AD_ID);
  in.Field("ADMOB_TEST_DEVICE_ID", ADMOB_TEST_DEVICE_ID);
  in.Field("UMP_TEST_DEVICE_HASHED_ID", UMP_TEST_DEVICE_HASHED_ID);
  in.Field("NotifyReward", static_cast<std::int64_t>(NotifyReward.size()));  // callbacks in the slot
  DescribeBanner(in, "AdaptiveBanner", AdaptiveBanner.get());
  DescribeBanner(in, "MediumBanner", MediumBanner.get());
  in.Field("isAdaptiveBannerLoaded", isAdaptiveBannerLoaded);
  in.Field("isMediumBannerLoaded", isMediumBannerLoaded);
  in.Field("isAdmobInitialized", isAdmobInitialized);
  in.Field("isAdsInitialized", isAdsInitialized);
  in.Field("trytoInitializeOnceMore", trytoInitializeOnceMore);
  in.Field("ForeGroundedAD", ForeGroundedAD);
  in.Field("_consentForm", _consentForm != nullptr);  // a consent form is held
  in.Field("MaxRetryAttempts", MaxRetryAttempts);
  in.Field("interRetryAttempt", interRetryAttempt);
  in.Field("rewardRetryAttempt", rewardRetryAttempt);
  in.Field("maxEventsBound", maxEventsBound);
  in.Field("isAdaptiveBannerLoading", isAdaptiveBannerLoading);
  in.Field("adaptiveRetryCount", adaptiveRetryCount);
  in.Field("ADAPTIVE_RETRY_INTERVAL", ADAPTIVE_RETRY_INTERVAL);
  in.Field("ADAPTIVE_MAX_RETRY", ADAPTIVE_MAX_RETRY);
  in.Field("isMediumBannerLoading", isMediumBannerLoading);
  in.Field("mediumRetryCount", mediumRetryCount);
  in.Field("MEDIUM_MAX_RETRY", MEDIUM_MAX_RETRY);
  in.Field("isInitializationTriggered", isInitializationTriggered);
  in.Field("DebugMode", DebugMode);
  in.Field("lastFullScreenAdCloseTime", lastFullScreenAdCloseTime);
  in.Field("APPOPEN_BLOCK_AFTER_FULLSCREEN_SECONDS", APPOPEN_BLOCK_AFTER_FULLSCREEN_SECONDS);
  in.BeginObject("primaryAppOpen");
  in.Field("AdUnitId", primaryAppOpen.AdUnitId);
  // Without a held ad the key is still written, as a null reference, so dumps have the same fields
  // in both states.
  if (const AppOpenAd* ad = primaryAppOpen.Ad.get())
    in.Field("Ad", ad->creativeId());
  else
    in.Reference("Ad", nullptr);
  in.Field("IsLoaded", primaryAppOpen.IsLoaded);
  in.Field("RetryDelay", primaryAppOpen.RetryDelay);
  in.Field("IsLoading", primaryAppOpen.IsLoading);
  in.EndObject();
  in.Field("isAppOpenShowing", isAppOpenShowing);
}

}  // namespace rr
