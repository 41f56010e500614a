#pragma once
// The game's advertising service: one per application, made in the first scene and kept
// across every scene load; a copy in a later scene destroys itself. It starts AdMob and the
// MAX mediation SDK, keeps one interstitial and one rewarded video loaded (with retries), shows
// them on request, and pays rewarded videos through the single reward slot NotifyReward.
//
// Getting a reward: call Instance->ShowRewardedAd() and store the reward callback in
// NotifyReward (either order: the reward only comes once the video has been watched). The
// slot is called at most once per shown video and is not cleared by the service; callbacks
// clear it themselves. A video that is not shown (no network, MAX not ready, nothing loaded)
// calls nothing, and the callback waits in the slot for whoever replaces it.
//
// AdMob: started once the network is up (with a guarded retry), it keeps an adaptive banner and
// a medium rectangle loaded for screens that ask for them (MedBannerManager), each with capped
// retries, and an app-open ad that the splash and every return from the background offer,
// except within 15 s of a MAX full-screen ad's close and on the return from a MAX ad itself.
//
// MAX, AdMob start-up and app-open load results arrive on the main thread; AdMob's banner and
// app-open content events arrive on the SDK's thread and are passed back to the main thread
// (handled in the next frame) before they touch anything. Scheduled retries run on game time
// and wait while the time scale is 0; the app-open block runs on real time. SDK failures are
// dropped: MAX's with one warning per call and error, AdMob's through Log. Log lines are
// written only with DebugMode, fixed at construction.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "game/ads/reward_user_delegate.h"
#include "sdk/ad_size.h"

namespace rr {

struct MaxAdInfo;
struct MaxErrorInfo;
struct MaxReward;
class AppOpenAd;
class BannerView;
class ConsentForm;
class InitializationStatus;
struct FormError;
struct LoadAdError;
struct AdError;

class AdmobAdsManager : public Behaviour {
 public:
  using RewardUserDelegate = rr::RewardUserDelegate;

  // The AdMob app-open ad the service keeps loaded.
  struct AppOpenSlot {
    std::string AdUnitId;  // from ADMOB_APPOPEN_AD_ID at creation
    std::shared_ptr<AppOpenAd> Ad;  // the loaded ad, or empty
    bool IsLoaded = false;          // Ad holds a loaded ad that has not been shown
    float RetryDelay = 2.0f;        // seconds; doubled before each retry, at most 30, 2 after a load
    bool IsLoading = false;         // a load is in flight: no second one starts
    std::vector<ScopedConnection> AdEvents;  // the service's handlers on Ad
  };

  explicit AdmobAdsManager(bool debugMode = false) : DebugMode(debugMode) {}

  static inline Ref<AdmobAdsManager> Instance;

  std::string LovinInter;   // MAX interstitial ad unit id, from the scene
  std::string LovinReward;  // MAX rewarded ad unit id, from the scene
  std::string ADMOB_APP_ID;
  std::string ADMOB_BANNER_AD_ID;
  std::string ADMOB_APPOPEN_AD_ID;
  std::string ADMOB_MEDIUMBANNER_AD_ID;
  // The phone AdMob serves test ads to, and its hashed id for the consent library's debug
  // settings; from the scene.
  std::string ADMOB_TEST_DEVICE_ID;
  std::string UMP_TEST_DEVICE_HASHED_ID;

  static inline RewardUserDelegate NotifyReward;
  // Called once when a rewarded video that ShowRewardedAd put on screen closes or fails to
  // show, after any reward it paid. Like NotifyReward, each screen that asks for a video
  // replaces the slot; it is not cleared by the service.
  static inline RewardUserDelegate NotifyRewardedAdClosed;

  std::shared_ptr<BannerView> AdaptiveBanner;
  std::shared_ptr<BannerView> MediumBanner;
  static inline bool isAdaptiveBannerLoaded = false;
  static inline bool isMediumBannerLoaded = false;

  bool isAdmobInitialized = false;
  bool isAdsInitialized = false;        // MAX started and the full-screen events are bound
  bool trytoInitializeOnceMore = true;  // closed for 20 s after each AdMob re-initialisation
  // A MAX full-screen ad has been displayed since the last return to the foreground was handled.
  static inline bool ForeGroundedAD = false;
  std::shared_ptr<ConsentForm> _consentForm;

  static constexpr int MaxRetryAttempts = 5;  // interstitial load retries
  int interRetryAttempt = 0;   // interstitial load failures since the last load
  int rewardRetryAttempt = 0;  // rewarded load failures since the last load
  bool maxEventsBound = false;  // MAX start-up has been requested
  bool isAdaptiveBannerLoading = false;
  int adaptiveRetryCount = 0;  // adaptive banner load failures since its last load, up to 10
  static constexpr float ADAPTIVE_RETRY_INTERVAL = 5.0f;  // seconds; retry n waits min(5 + 3n, 25)
  static constexpr int ADAPTIVE_MAX_RETRY = 10;
  bool isMediumBannerLoading = false;
  int mediumRetryCount = 0;
  static constexpr int MEDIUM_MAX_RETRY = 10;
  bool isInitializationTriggered = false;
  const bool DebugMode;
  // Real seconds since application start at which the last MAX full-screen ad closed.
  float lastFullScreenAdCloseTime = -100.0f;
  static constexpr float APPOPEN_BLOCK_AFTER_FULLSCREEN_SECONDS = 15.0f;
  AppOpenSlot primaryAppOpen;
  bool isAppOpenShowing = false;

  static constexpr float BANNER_LOAD_DELAY = 5.0f;     // seconds after AdMob reports it started
  static constexpr float ADAPTIVE_RELOAD_DELAY = 90.0f;  // seconds after each adaptive load

  void Awake() override;
  // A return from the background offers the app-open ad (nothing happens on the pause itself).
  void OnApplicationPause(bool paused) override;

  // True when a video was asked to show (a close or a display failure follows); false when
  // none could be (offline, MAX not started, nothing loaded): then nothing else happens.
  bool ShowRewardedAd();
  void ShowInterstitial();
  // Offers the app-open ad now, subject to the app-open gate.
  void ShowAppOpenAd();
  void LoadAppOpenAd();
  void LoadAdaptiveBanner();
  void Create_AdaptiveBannerView();
  // Moves the loaded adaptive banner there and shows it, or starts loading it.
  void ShowAdaptiveBanner(AdPosition position);
  void HideAdaptiveBannerEvent();
  void LoadMediumBanner();
  // Moves the loaded medium rectangle there and shows it, or starts loading it.
  void ShowMediumBanner(AdPosition position);
  void HideMediumBannerEvent();
  // The consent step: no start-up step runs it; a screen may.
  void GetGDPR_Consent();
  void OnConsentInfoUpdated(const std::optional<FormError>& error);
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm, const std::optional<FormError>& error);
  void OnShowForm(const std::optional<FormError>& error);
  void InitializeAllAds();
  // The game's spellings, kept as they are: InitialMaxlovin starts MAX (once) and binds its
  // start-up event; TryingtoInitializedAgain retries the AdMob start at most every 20 s.
  void InitialMaxlovin();
  // Whether MAX has started; when it has not, asks for its start-up (once ever).
  bool CheckInitialization();
  void TryingtoInitializedAgain();
  void CanTryAgain();
  void InitializeInterstitialAds();
  void LoadInterstitial();
  void InitializeRewardedAds();
  void LoadRewardedAd();
  void Log(std::string_view text) const;

  void Describe(Inspector& in) const override;

 private:
  bool HasNetwork() const;
  bool ReadyToShow();
  void InitAdmob();
  void OnAdmobInitialized(const InitializationStatus& status);
  void OnMaxInitialized();
  void Create_MediumBannerView();
  // Loaded and load failed pass back to the main thread, to these handlers; paid does nothing.
  void BindBannerEvents(BannerView& view, void (AdmobAdsManager::*onLoaded)(),
                        void (AdmobAdsManager::*onFailed)(const LoadAdError&), std::vector<ScopedConnection>& handlers);
  void ReloadAdaptiveForecly();
  void OnAdaptiveBannerLoaded();
  void OnAdaptiveBannerLoadFailed(const LoadAdError& error);
  void OnMediumBannerLoaded();
  void OnMediumBannerLoadFailed(const LoadAdError& error);
  // Which of the service's slots a slot is, so handlers that run later find it again.
  using SlotMember = AppOpenSlot AdmobAdsManager::*;
  SlotMember MemberOf(const AppOpenSlot& slot) const;
  void LoadAppOpen(AppOpenSlot& slot);
  void OnAppOpenLoaded(SlotMember slot, std::shared_ptr<AppOpenAd> ad, const std::optional<LoadAdError>& error);
  void RetryLoadAppOpen(AppOpenSlot& slot);
  Coroutine LoadAppOpenAfter(SlotMember slot, float seconds);
  void ShowAppOpen(AppOpenSlot& slot);
  void OnAppOpenClosed(SlotMember slot);
  void OnAppOpenFailedToShow(SlotMember slot, const AdError& error);
  bool ShouldShowAppOpenRightNow();
  void RetryLoadInterstitialHelper();
  // Inside a catch block: the failed SDK call is dropped with one warning per call and error,
  // so a missing bridge shows once rather than on every retry.
  void DropSdkFailure(std::string_view call);
  // Runs an SDK call of the named operation; a failure it raises is dropped as DropSdkFailure
  // says. True when the call went through.
  bool TrySdkCall(std::string_view call, const std::function<void()>& sdkCall);

  void OnInterstitialLoaded(const std::string& adUnitId, const MaxAdInfo& info);
  void OnInterstitialLoadFailed(const std::string& adUnitId, const MaxErrorInfo& error);
  void OnInterstitialDisplayed(const std::string& adUnitId, const MaxAdInfo& info);
  void OnInterstitialDisplayFailed(const std::string& adUnitId, const MaxErrorInfo& error, const MaxAdInfo& info);
  void OnInterstitialHidden(const std::string& adUnitId, const MaxAdInfo& info);
  void OnRewardedAdLoaded(const std::string& adUnitId, const MaxAdInfo& info);
  void OnRewardedAdLoadFailed(const std::string& adUnitId, const MaxErrorInfo& error);
  void OnRewardedAdDisplayed(const std::string& adUnitId, const MaxAdInfo& info);
  void OnRewardedAdDisplayFailed(const std::string& adUnitId, const MaxErrorInfo& error, const MaxAdInfo& info);
  void OnRewardedAdHidden(const std::string& adUnitId, const MaxAdInfo& info);
  void OnRewardedAdReceivedReward(const std::string& adUnitId, const MaxReward& reward, const MaxAdInfo& info);

  // SDK subscriptions; they end with the service.
  std::vector<ScopedConnection> maxHandlers_;
  std::vector<ScopedConnection> adaptiveHandlers_, mediumHandlers_;  // on the current views
  std::vector<std::string> reportedFailures_;  // "call: error" lines already logged
  // Rewarded videos displayed, and the last of them that has paid: some SDKs report one
  // earned reward twice, or after the video's close, and a watched video pays once.
  int rewardedDisplays_ = 0;
  int rewardedDisplayPaid_ = 0;
};

}  // namespace rr
