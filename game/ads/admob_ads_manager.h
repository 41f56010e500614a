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
// Every SDK event arrives on the main thread. Scheduled retries run on game time and wait
// while the time scale is 0. Log lines are written only with DebugMode, fixed at construction.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/ads/reward_user_delegate.h"
#include "engine/core/signal.h"

namespace rr {

struct MaxAdInfo;
struct MaxErrorInfo;
struct MaxReward;

class AdmobAdsManager : public Behaviour {
 public:
  using RewardUserDelegate = rr::RewardUserDelegate;

  // The AdMob app-open ad the service keeps loaded.
  struct AppOpenSlot {
    std::string AdUnitId;  // from ADMOB_APPOPEN_AD_ID at creation
    bool IsLoaded = false;
    float RetryDelay = 2.0f;  // seconds
    bool IsLoading = false;
  };

  explicit AdmobAdsManager(bool debugMode = false) : DebugMode(debugMode) {}

  static inline Ref<AdmobAdsManager> Instance;

  std::string LovinInter;   // MAX interstitial ad unit id, from the scene
  std::string LovinReward;  // MAX rewarded ad unit id, from the scene
  std::string ADMOB_APP_ID;
  std::string ADMOB_BANNER_AD_ID;
  std::string ADMOB_APPOPEN_AD_ID;
  std::string ADMOB_MEDIUMBANNER_AD_ID;

  static inline RewardUserDelegate NotifyReward;
  // Called once when a rewarded video that ShowRewardedAd put on screen closes or fails to
  // show, after any reward it paid. Like NotifyReward, each screen that asks for a video
  // replaces the slot; it is not cleared by the service.
  static inline RewardUserDelegate NotifyRewardedAdClosed;

  bool isAdmobInitialized = false;
  bool isAdsInitialized = false;        // MAX started and the full-screen events are bound
  bool trytoInitializeOnceMore = true;  // closed for 20 s after each AdMob re-initialisation
  // A MAX full-screen ad has been displayed since the last return to the foreground was handled.
  static inline bool ForeGroundedAD = false;

  static constexpr int MaxRetryAttempts = 5;  // interstitial load retries
  int interRetryAttempt = 0;   // interstitial load failures since the last load
  int rewardRetryAttempt = 0;  // rewarded load failures since the last load
  bool maxEventsBound = false;  // MAX start-up has been requested
  bool isInitializationTriggered = false;
  const bool DebugMode;
  // Real seconds since application start at which the last MAX full-screen ad closed.
  float lastFullScreenAdCloseTime = -100.0f;
  AppOpenSlot primaryAppOpen;

  // AdMob start-up past InitAdmob's own checks (request configuration, initialising, banners
  // and app-open ads). InitAdmob calls it once AdMob is not yet initialised and the network is
  // up; it stays empty until the AdMob layer is wired in.
  std::function<void(AdmobAdsManager&)> admobStartUp;

  void Awake() override;

  // True when a video was asked to show (a close or a display failure follows); false when
  // none could be (offline, MAX not started, nothing loaded): then nothing else happens.
  bool ShowRewardedAd();
  void ShowInterstitial();
  // Offers the app-open ad now, subject to the app-open gate.
  void ShowAppOpenAd();
  void InitializeAllAds();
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
  void OnMaxInitialized();
  void RetryLoadInterstitialHelper();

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
  // Rewarded videos displayed, and the last of them that has paid: some SDKs report one
  // earned reward twice, or after the video's close, and a watched video pays once.
  int rewardedDisplays_ = 0;
  int rewardedDisplayPaid_ = 0;
};

}  // namespace rr
