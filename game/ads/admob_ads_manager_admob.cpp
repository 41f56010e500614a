// AdmobAdsManager's AdMob side: start-up, the two banners, the app-open ad and its gate, the
// return from the background, and the consent step.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <functional>

#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "game/ads/admob_ads_manager.h"
#include "game/ads/privacy_acceptor.h"
#include "game/foundation/pref_keys.h"
#include "sdk/app_open_ad.h"
#include "sdk/banner_view.h"
#include "sdk/consent_form.h"
#include "sdk/consent_information.h"
#include "sdk/mobile_ads.h"
#include "sdk/mobile_ads_event_executor.h"

namespace rr {
namespace {

// The format attribute makes the compiler check each call's arguments against its format string,
// so std::string values have to be passed as c_str().
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  // Text beyond 511 characters is cut off, as vsnprintf keeps the last byte for the terminator; a
  // long adapter description or error message therefore shortens the log line instead of
  // overrunning the buffer.
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Seconds before banner retry n (1..10): 8, 11, 14, 17, 20, 23, then 25.
float BannerRetryDelay(int count) {
  // Both banners share this delay. A full run of ten retries waits 93 s over the first six and 25
  // s for each of the last four, 193 s in all, besides the time the loads take.
  return std::min(AdmobAdsManager::ADAPTIVE_RETRY_INTERVAL + 3.0f * static_cast<float>(count), 25.0f);
}

// This is the stored starting value, not the first wait: RetryLoadAppOpen doubles it before
// waiting, so the first retry after a good load comes after 4 s. It has to match the initial
// RetryDelay in AppOpenSlot.
constexpr float kAppOpenFirstRetryDelay = 2.0f;
constexpr float kAppOpenMaxRetryDelay = 30.0f;

}  // namespace

// The call runs before this returns, so callers may capture locals by reference. Steps finished
// before an exception stay done: if a banner view is created and its LoadAd then throws, the view
// is kept and the next attempt reuses it.
bool AdmobAdsManager::TrySdkCall(std::string_view call, const std::function<void()>& sdkCall) {
  try {
    sdkCall();
    return true;
  } catch (...) {
    // This has to stay inside the catch block, because the exception being handled is what
    // DropSdkFailure reports.
    DropSdkFailure(call);
    return false;
  }
}

// --- start-up --------------------------------------------------------------------------------

void AdmobAdsManager::InitAdmob() {
  // The flag is set only when the start-up completes, so a second call made before then still
  // starts another initialisation; OnAdmobInitialized ignores the later completion.
  if (isAdmobInitialized) return;
  if (!HasNetwork()) {
    Log("Vok >> Admob: No network, init skipped (will retry).");
    TryingtoInitializedAgain();
    return;
  }
  TrySdkCall("InitAdmob", [&] {
    MobileAds::SetRequestConfiguration(RequestConfiguration{{ADMOB_TEST_DEVICE_ID}});
    Log("Vok >> Admob:Start_Initializing");
    // The completion can come after the component is gone, so it goes through self.get() and does
    // nothing when that is null.
    MobileAds::Initialize([self = Ref<AdmobAdsManager>(this)](const InitializationStatus& status) {
      if (AdmobAdsManager* ads = self.get()) ads->OnAdmobInitialized(status);
    });
  });
}

void AdmobAdsManager::OnAdmobInitialized(const InitializationStatus& status) {
  // A re-initialisation that overlapped the first start-up completes too: it changes nothing.
  if (isAdmobInitialized) return;
  // Set before the loads below, since LoadAppOpen and both banner loads return at once while it is
  // false.
  isAdmobInitialized = true;
  Log("Vok >> Admob:Initialized");
  try {
    for (const auto& [name, adapter] : status.getAdapterStatusMap())
      Log(Format("Vok >> Adapter: %s state=%s desc=%s", name.c_str(), ToString(adapter.InitializationState),
                 adapter.Description.c_str()));
  } catch (...) {
    // Listing the adapters is only for the log; the start-up itself went through.
    DropSdkFailure("getAdapterStatusMap");
  }
  // The app-open ad is requested at once, while the banners wait BANNER_LOAD_DELAY. Their Invoke
  // names matter: the load-failure handlers cancel a pending load by the same name before
  // scheduling their own.
  LoadAppOpen(primaryAppOpen);
  Invoke("LoadMediumBanner", [this] { LoadMediumBanner(); }, BANNER_LOAD_DELAY);
  Invoke("LoadAdaptiveBanner", [this] { LoadAdaptiveBanner(); }, BANNER_LOAD_DELAY);
}

// --- adaptive banner -------------------------------------------------------------------------

void AdmobAdsManager::LoadAdaptiveBanner() {
  // A refused request schedules nothing. If a timed retry comes due while offline, the retry chain
  // stops there until a screen or a timed reload asks again.
  if (!isAdmobInitialized || !HasNetwork() || isAdaptiveBannerLoaded || isAdaptiveBannerLoading) return;
  // Raised before the SDK call so that other requests are turned away while the load is in flight;
  // the loaded and failed handlers lower it.
  isAdaptiveBannerLoading = true;
  const bool asked = TrySdkCall("LoadAdaptiveBanner", [&] {
    if (!AdaptiveBanner) Create_AdaptiveBannerView();
    AdaptiveBanner->LoadAd(AdRequest{});
  });
  // Nothing is loading when the SDK refused: the next request starts again.
  if (!asked) isAdaptiveBannerLoading = false;
}

void AdmobAdsManager::Create_AdaptiveBannerView() {
  // The handlers go first, so the old view can no longer report into the service while it is being
  // destroyed. Destroy and the constructor are not guarded here; LoadAdaptiveBanner runs this
  // inside TrySdkCall.
  adaptiveHandlers_.clear();
  if (AdaptiveBanner) AdaptiveBanner->Destroy();
  AdaptiveBanner.reset();
  AdaptiveBanner = std::make_shared<BannerView>(
      ADMOB_BANNER_AD_ID, AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth),
      AdPosition::TopLeft);
  BindBannerEvents(*AdaptiveBanner, &AdmobAdsManager::OnAdaptiveBannerLoaded,
                   &AdmobAdsManager::OnAdaptiveBannerLoadFailed, adaptiveHandlers_);
}

// Connects one view to a pair of member functions, so both banners share the same hop between
// threads. The connections go into the caller's vector, and clearing that vector detaches the
// view.
void AdmobAdsManager::BindBannerEvents(BannerView& view, void (AdmobAdsManager::*onLoaded)(),
                                       void (AdmobAdsManager::*onFailed)(const LoadAdError&),
                                       std::vector<ScopedConnection>& handlers) {
  // These run on the SDK's thread: they only pass the event back to the main thread.
  const Ref<AdmobAdsManager> self(this);
  handlers.push_back(view.loaded.Connect([self, onLoaded] {
    MobileAdsEventExecutor::ExecuteInUpdate([self, onLoaded] {
      if (AdmobAdsManager* ads = self.get()) (ads->*onLoaded)();
    });
  }));
  handlers.push_back(view.loadFailed.Connect([self, onFailed](const LoadAdError& error) {
    // The error is captured by value, because the reference is only good during the event while
    // the handler runs in a later frame.
    MobileAdsEventExecutor::ExecuteInUpdate([self, onFailed, error] {
      if (AdmobAdsManager* ads = self.get()) (ads->*onFailed)(error);
    });
  }));
  handlers.push_back(view.paid.Connect([](const AdValue&) {}));
}

void AdmobAdsManager::OnAdaptiveBannerLoaded() {
  isAdaptiveBannerLoading = false;
  adaptiveRetryCount = 0;
  isAdaptiveBannerLoaded = true;
  // Each load plans its own replacement 90 s later, which keeps the adaptive banner renewing
  // itself while loads succeed. The medium rectangle has no such timer.
  Invoke("ReloadAdaptiveForecly", [this] { ReloadAdaptiveForecly(); }, ADAPTIVE_RELOAD_DELAY);
  Log("Vok >> Admob:adaptiveBanner:Loaded");
}

// Counts consecutive failures and rebuilds the view for each retry. The first load and ten retries
// make eleven attempts; the eleventh failure finds the count at 10, resets it and stops. A failed
// reload comes here too, so it also removes a banner that was on screen.
void AdmobAdsManager::OnAdaptiveBannerLoadFailed(const LoadAdError& error) {
  isAdaptiveBannerLoaded = false;
  isAdaptiveBannerLoading = false;
  Log(Format("Vok >> Admob:adaptiveBanner:Failed \u2192 Code=%d, Message=%s", error.code, error.message.c_str()));
  if (adaptiveRetryCount >= ADAPTIVE_MAX_RETRY) {
    // Starting from zero gives the next request a full set of retries. The view is kept on this
    // path, and that request loads into it again.
    adaptiveRetryCount = 0;
    Log("Vok >> adaptiveBanner: Max retries reached \u2192 giving up until next trigger");
    return;
  }
  ++adaptiveRetryCount;
  // Leaves a single pending load under this name, so an earlier scheduled one cannot fire ahead of
  // the retry delay.
  CancelInvoke("LoadAdaptiveBanner");
  adaptiveHandlers_.clear();
  if (AdaptiveBanner) TrySdkCall("DestroyAdaptiveBanner", [&] { AdaptiveBanner->Destroy(); });
  // With the pointer empty, the retry's LoadAdaptiveBanner creates a new view, which starts at
  // TopLeft until a screen positions it.
  AdaptiveBanner.reset();
  const float delay = BannerRetryDelay(adaptiveRetryCount);
  Log(Format("Vok >> adaptiveBanner: Retry #%d/%d scheduled in %.1fs", adaptiveRetryCount, ADAPTIVE_MAX_RETRY, delay));
  Invoke("LoadAdaptiveBanner", [this] { LoadAdaptiveBanner(); }, delay);
}

void AdmobAdsManager::ReloadAdaptiveForecly() {
  // Drops other reloads waiting under this name, as one is scheduled by every loaded event.
  CancelInvoke("ReloadAdaptiveForecly");
  // Both flags have to be lowered, or the guard in LoadAdaptiveBanner would refuse the reload. The
  // view itself stays, so the new ad loads into the existing one.
  isAdaptiveBannerLoading = false;
  isAdaptiveBannerLoaded = false;
  LoadAdaptiveBanner();
}

// The position is used only when a banner is ready. Otherwise it is not remembered: the call at
// most starts a load, and the screen has to ask again once isAdaptiveBannerLoaded is true.
void AdmobAdsManager::ShowAdaptiveBanner(AdPosition position) {
  if (!isAdmobInitialized) return;
  if (isAdaptiveBannerLoaded && AdaptiveBanner) {
    TrySdkCall("ShowAdaptiveBanner", [&] {
      AdaptiveBanner->SetPosition(position);
      AdaptiveBanner->Show();
    });
  } else if (!isAdaptiveBannerLoading) {
    LoadAdaptiveBanner();
  }
}

void AdmobAdsManager::HideAdaptiveBannerEvent() {
  // The loaded flag is left as it is, so a later show brings the same banner back without a new
  // load.
  if (AdaptiveBanner) TrySdkCall("HideAdaptiveBannerEvent", [&] { AdaptiveBanner->Hide(); });
  Log("Vok >> Admob:smallBanner:Hide");
}

// --- medium rectangle ------------------------------------------------------------------------

void AdmobAdsManager::LoadMediumBanner() {
  if (!isAdmobInitialized || !HasNetwork() || isMediumBannerLoaded || isMediumBannerLoading) return;
  isMediumBannerLoading = true;
  const bool asked = TrySdkCall("LoadMediumBanner", [&] {
    if (!MediumBanner) Create_MediumBannerView();
    // A banner view shows itself once its ad arrives unless it is hidden, so it is hidden before
    // the load and appears only through ShowMediumBanner.
    MediumBanner->Hide();
    MediumBanner->LoadAd(AdRequest{});
    Log("MRec \u2192 Load requested");
  });
  if (!asked) isMediumBannerLoading = false;
}

void AdmobAdsManager::Create_MediumBannerView() {
  mediumHandlers_.clear();
  if (MediumBanner) MediumBanner->Destroy();
  MediumBanner.reset();
  MediumBanner = std::make_shared<BannerView>(ADMOB_MEDIUMBANNER_AD_ID, AdSize::MediumRectangle, AdPosition::BottomLeft);
  BindBannerEvents(*MediumBanner, &AdmobAdsManager::OnMediumBannerLoaded, &AdmobAdsManager::OnMediumBannerLoadFailed,
                   mediumHandlers_);
}

void AdmobAdsManager::OnMediumBannerLoaded() {
  isMediumBannerLoading = false;
  mediumRetryCount = 0;
  // Stays true until a load failure is reported, so later calls to LoadMediumBanner return at
  // once.
  isMediumBannerLoaded = true;
  Log("MRec \u2192 Loaded successfully");
}

// Follows the same steps as the adaptive banner: ten retries with a new view each time, then the
// count is reset and the next request starts over.
void AdmobAdsManager::OnMediumBannerLoadFailed(const LoadAdError& error) {
  isMediumBannerLoaded = false;
  isMediumBannerLoading = false;
  Log(Format("Vok >> Admob:MRec:Failed - Code=%d, Message=%s", error.code, error.message.c_str()));
  if (mediumRetryCount >= MEDIUM_MAX_RETRY) {
    Log(Format("MRec \u2192 Giving up after %d attempts", MEDIUM_MAX_RETRY));
    mediumRetryCount = 0;
    return;
  }
  ++mediumRetryCount;
  CancelInvoke("LoadMediumBanner");
  mediumHandlers_.clear();
  if (MediumBanner) TrySdkCall("DestroyMediumBanner", [&] { MediumBanner->Destroy(); });
  MediumBanner.reset();
  const float delay = BannerRetryDelay(mediumRetryCount);
  Log(Format("MRec \u2192 Retry #%d/%d in %.1fs", mediumRetryCount, MEDIUM_MAX_RETRY, delay));
  Invoke("LoadMediumBanner", [this] { LoadMediumBanner(); }, delay);
}

void AdmobAdsManager::ShowMediumBanner(AdPosition position) {
  if (!isAdmobInitialized) return;
  // Has its own try block instead of TrySdkCall so that the exception's text also reaches the
  // debug log.
  try {
    if (isMediumBannerLoaded && MediumBanner) {
      MediumBanner->SetPosition(position);
      MediumBanner->Show();
    } else {
      LoadMediumBanner();
    }
  } catch (const std::exception& e) {
    Log(std::string("MRec Error: ") + e.what());
    DropSdkFailure("ShowMediumBanner");
  } catch (...) {
    Log("MRec Error: unknown failure");
    DropSdkFailure("ShowMediumBanner");
  }
}

void AdmobAdsManager::HideMediumBannerEvent() {
  if (!MediumBanner) return;
  TrySdkCall("HideMediumBannerEvent", [&] { MediumBanner->Hide(); });
  Log("Vok >> Admob:mediumBanner:Hide");
}

// --- app-open ad -----------------------------------------------------------------------------

AdmobAdsManager::SlotMember AdmobAdsManager::MemberOf(const AppOpenSlot&) const {
  return &AdmobAdsManager::primaryAppOpen;  // the service keeps one slot
}

void AdmobAdsManager::LoadAppOpenAd() { LoadAppOpen(primaryAppOpen); }

void AdmobAdsManager::LoadAppOpen(AppOpenSlot& slot) {
  if (!isAdmobInitialized) return;
  // One load at a time: a show or a resume while a load is in flight starts no second one.
  if (slot.IsLoaded || slot.IsLoading || !HasNetwork()) return;
  Log("Vok >> AppOpen Loading: " + slot.AdUnitId);
  slot.IsLoading = true;
  // The callback carries the member pointer instead of a reference to the slot, since a reference
  // would dangle if the service were destroyed before the load ended.
  const SlotMember member = MemberOf(slot);
  const bool asked = TrySdkCall("LoadAppOpen", [&] {
    AppOpenAd::Load(slot.AdUnitId, AdRequest{},
                    [self = Ref<AdmobAdsManager>(this), member](std::shared_ptr<AppOpenAd> ad,
                                                                const std::optional<LoadAdError>& error) {
                      if (AdmobAdsManager* ads = self.get()) ads->OnAppOpenLoaded(member, std::move(ad), error);
                    });
  });
  if (!asked) {
    slot.IsLoading = false;
    // A call that throws will bring no callback, so the retry has to be scheduled here.
    RetryLoadAppOpen(slot);
  }
}

void AdmobAdsManager::OnAppOpenLoaded(SlotMember member, std::shared_ptr<AppOpenAd> ad,
                                      const std::optional<LoadAdError>& error) {
  AppOpenSlot& slot = this->*member;
  slot.IsLoading = false;
  // The missing ad decides the failure, not the error, which may be absent; hence the fallback
  // text in the log line.
  if (!ad) {
    Log("Vok >> AppOpen Load Failed: " + (error ? error->message : std::string("no ad")));
    RetryLoadAppOpen(slot);
    return;
  }
  // The ad this one replaces (shown, or no longer showable) is destroyed first.
  slot.AdEvents.clear();
  if (slot.Ad) TrySdkCall("DestroyAppOpen", [&] { slot.Ad->Destroy(); });
  slot.Ad = std::move(ad);
  slot.IsLoaded = true;
  slot.RetryDelay = kAppOpenFirstRetryDelay;
  // These run on the SDK's thread: they only pass the event back to the main thread.
  const Ref<AdmobAdsManager> self(this);
  slot.AdEvents.push_back(slot.Ad->fullScreenContentClosed.Connect([self, member] {
    MobileAdsEventExecutor::ExecuteInUpdate([self, member] {
      if (AdmobAdsManager* ads = self.get()) ads->OnAppOpenClosed(member);
    });
  }));
  slot.AdEvents.push_back(slot.Ad->fullScreenContentFailed.Connect([self, member](const AdError& e) {
    MobileAdsEventExecutor::ExecuteInUpdate([self, member, e] {
      if (AdmobAdsManager* ads = self.get()) ads->OnAppOpenFailedToShow(member, e);
    });
  }));
  Log("Vok >> AppOpen Loaded: " + slot.AdUnitId);
}

void AdmobAdsManager::RetryLoadAppOpen(AppOpenSlot& slot) {
  // After a good load the waits run 4, 8, 16, then 30 s, as 32 is capped. Unlike the banners there
  // is no limit on the number of retries, but one that comes due offline ends the chain until the
  // next request.
  slot.RetryDelay = std::min(2.0f * slot.RetryDelay, kAppOpenMaxRetryDelay);
  StartCoroutine(LoadAppOpenAfter(MemberOf(slot), slot.RetryDelay));
}

Coroutine AdmobAdsManager::LoadAppOpenAfter(SlotMember member, float seconds) {
  co_await WaitForSeconds(seconds);
  // The slot is looked up only after the wait, and LoadAppOpen tests its state again, so the retry
  // does nothing if another request has loaded an ad or started a load meanwhile.
  LoadAppOpen(this->*member);
}

void AdmobAdsManager::OnAppOpenClosed(SlotMember member) {
  AppOpenSlot& slot = this->*member;
  isAppOpenShowing = false;
  // Lowered before the load, which would otherwise be refused. The shown ad stays in the slot
  // until OnAppOpenLoaded destroys it in favour of the next one.
  slot.IsLoaded = false;
  LoadAppOpen(slot);
}

void AdmobAdsManager::OnAppOpenFailedToShow(SlotMember member, const AdError& error) {
  AppOpenSlot& slot = this->*member;
  isAppOpenShowing = false;
  Log("Vok >> AppOpen Show Failed: " + error.message);
  slot.AdEvents.clear();
  if (slot.Ad) TrySdkCall("DestroyAppOpen", [&] { slot.Ad->Destroy(); });
  slot.Ad.reset();
  slot.IsLoaded = false;
  // Waits before loading again, where a normal close loads at once, so repeated display failures
  // do not turn into a tight loop of requests.
  RetryLoadAppOpen(slot);
}

void AdmobAdsManager::ShowAppOpen(AppOpenSlot& slot) {
  if (!isAdmobInitialized) return;
  if (!ShouldShowAppOpenRightNow()) {
    Log("Vok >> ShowAppOpen called but conditions not met \u2192 aborting");
    return;
  }
  bool showable = false;
  // If CanShowAd throws, showable stays false and the ad is treated as unusable.
  TrySdkCall("CanShowAd", [&] { showable = slot.Ad && slot.IsLoaded && slot.Ad->CanShowAd(); });
  if (showable) {
    Log("Vok >> AppOpen Showing: " + slot.AdUnitId);
    // Set before Show so that the gate is already closed while the call runs; the closed and
    // failed handlers open it again.
    isAppOpenShowing = true;
    // A show the SDK refused outright leaves nothing on screen to wait for.
    if (!TrySdkCall("ShowAppOpen", [&] { slot.Ad->Show(); })) isAppOpenShowing = false;
    return;
  }
  // An ad that can no longer be shown is marked as not loaded, so that LoadAppOpen accepts the
  // request for a replacement. Nothing is shown for this request.
  slot.IsLoaded = false;
  LoadAppOpen(slot);
}

void AdmobAdsManager::ShowAppOpenAd() {
  if (!isAppOpenShowing && ShouldShowAppOpenRightNow()) ShowAppOpen(primaryAppOpen);
}

bool AdmobAdsManager::ShouldShowAppOpenRightNow() {
  if (isAppOpenShowing) {
    Log("Vok >> AppOpen already showing");
    return false;
  }
  // Real time keeps counting while the game is paused. With a close at 100 s, a request at 112 s
  // gives 12 and is refused, while one at 115 s gives 15 and passes. The initial close time of
  // -100 leaves the gate open at launch.
  const float elapsed = Time::realtimeSinceStartup() - lastFullScreenAdCloseTime;
  if (elapsed < APPOPEN_BLOCK_AFTER_FULLSCREEN_SECONDS) {
    Log(Format("Vok >> Skipping AppOpen \u2014 only %.1fs since last fullscreen ad", elapsed));
    return false;
  }
  return true;
}

// --- return from the background --------------------------------------------------------------

void AdmobAdsManager::OnApplicationPause(bool paused) {
  if (paused || !isAdmobInitialized) return;
  // ForeGroundedAD marks a return that may come from a MAX ad: that return only clears the flag,
  // and the next one can offer the app-open ad. While isAppOpenShowing is still set, coming back
  // from the app-open ad itself does not offer another.
  if (!ForeGroundedAD && ShouldShowAppOpenRightNow()) {
    Log("Vok >> App resumed (from background). Checking AppOpen...");
    ShowAppOpenAd();
    return;
  }
  ForeGroundedAD = false;
}

// --- consent ---------------------------------------------------------------------------------

void AdmobAdsManager::GetGDPR_Consent() {
  ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  request.consentDebugSettings.debugGeography = DebugGeography::EEA;
  request.consentDebugSettings.testDeviceHashedIds = {UMP_TEST_DEVICE_HASHED_ID};
  TrySdkCall("GetGDPR_Consent", [&] {
    // Starts a chain of callbacks: updated consent information leads to LoadConsentForm, then to
    // OnLoadConsentForm, which shows the form if consent is required. An error at any of these
    // steps is logged and ends the chain.
    ConsentInformation::Update(request, [self = Ref<AdmobAdsManager>(this)](const std::optional<FormError>& error) {
      if (AdmobAdsManager* ads = self.get()) ads->OnConsentInfoUpdated(error);
    });
  });
}

void AdmobAdsManager::OnConsentInfoUpdated(const std::optional<FormError>& error) {
  if (error) {
    Log("Error On OnConsentInfoUpdated");
    Log(error->message);
    return;
  }
  // Stays false if the query throws, and no form is then loaded.
  bool available = false;
  TrySdkCall("IsConsentFormAvailable", [&] { available = ConsentInformation::IsConsentFormAvailable(); });
  if (available) LoadConsentForm();
}

void AdmobAdsManager::LoadConsentForm() {
  TrySdkCall("LoadConsentForm", [&] {
    ConsentForm::Load([self = Ref<AdmobAdsManager>(this)](std::shared_ptr<ConsentForm> form,
                                                          const std::optional<FormError>& error) {
      if (AdmobAdsManager* ads = self.get()) ads->OnLoadConsentForm(std::move(form), error);
    });
  });
}

void AdmobAdsManager::OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm, const std::optional<FormError>& error) {
  if (error) {
    Log("Error On OnLoadConsentForm");
    Log(error->message);
    return;
  }
  // Held in a member so that the form outlives this callback while it is on screen.
  _consentForm = std::move(consentForm);
  // The status is read afresh for each test, as the form may change it.
  if (ConsentInformation::ConsentStatus() == ConsentStatus::Required && _consentForm) {
    TrySdkCall("ShowConsentForm", [&] {
      _consentForm->Show([self = Ref<AdmobAdsManager>(this)](const std::optional<FormError>& e) {
        if (AdmobAdsManager* ads = self.get()) ads->OnShowForm(e);
      });
    });
  }
  if (ConsentInformation::ConsentStatus() == ConsentStatus::Obtained) {
    // This is normally reached on the second pass, after the player has answered and OnShowForm
    // has loaded a form again. The splash is told in a later main-thread frame, and is looked up
    // then because it may have gone by that time.
    PlayerPrefs::SetInt(PrefKeys::GDPRConsentAd, 1);
    MobileAdsEventExecutor::ExecuteInUpdate([] {
      if (IPrivacyAcceptor* splash = IPrivacyAcceptor::Current.get()) splash->OnAcceptPrivacy();
    });
  }
  // Stores the same 1 as obtained consent, so the saved value does not tell the two cases apart.
  if (ConsentInformation::ConsentStatus() == ConsentStatus::NotRequired) PlayerPrefs::SetInt(PrefKeys::GDPRConsentAd, 1);
}

void AdmobAdsManager::OnShowForm(const std::optional<FormError>& error) {
  if (!error) {
    // Loading again after the form is dismissed leads back to OnLoadConsentForm, which reads the
    // new status and records it. If consent is still required, the form is shown once more.
    LoadConsentForm();
    return;
  }
  Log("Error On OnShowForm");
  Log(error->message);
}

}  // namespace rr
