/*
 * Loads an app-open ad through the simulated network, shows it at most once and reports the
 * outcome. Load turns the network's result into a shared ad or an error. Show gives the network
 * handlers that raise the closed or failed signal through the SDK's off-main-thread delivery.
 */
#include "sdk/app_open_ad.h"

#include "sdk/ad_error_code.h"
#include "sdk/mobile_ads_sdk.h"
#include "sdk/simulated_ad_network.h"

namespace rr {

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
  MobileAdsSdk& sdk = MobileAdsSdk::Get();
  sdk.CheckBridge("AppOpenAd.Load");
  const bool test = sdk.isTestDevice();
  sdk.network().Load(
      AdFormat::AppOpen, adUnitId,
      [&sdk, test, onLoaded = std::move(onLoaded)](const AdLoadResult& r) {
        if (!onLoaded) return;
        if (r.filled) {
          onLoaded(std::make_shared<AppOpenAd>(sdk, r.ad.adUnitId, r.ad.creativeId, test || r.ad.networkName == "Test"),
                   std::nullopt);
          return;
        }
        LoadAdError error;
        error.code = r.errorCode;
        error.message = std::string(AdErrorCode::Message(r.errorCode));
        onLoaded(nullptr, error);
      },
      test);
}

AppOpenAd::AppOpenAd(MobileAdsSdk& sdk, std::string adUnitId, std::string creativeId, bool testAd)
    : sdk_(sdk), adUnitId_(std::move(adUnitId)), creativeId_(std::move(creativeId)), testAd_(testAd) {}

bool AppOpenAd::CanShowAd() const {
  sdk_.CheckBridge("AppOpenAd.CanShowAd");
  return !destroyed_ && !shown_ && sdk_.network().IsReady(AdFormat::AppOpen, adUnitId_);
}

void AppOpenAd::Failed(int code) {
  AdError error;
  error.code = code;
  error.message = std::string(AdErrorCode::Message(code));
  sdk_.DeliverOffMainThread(fullScreenContentFailed.Bind(error));
}

void AppOpenAd::Show() {
  sdk_.CheckBridge("AppOpenAd.Show");
  if (destroyed_ || shown_) return Failed(AdErrorCode::NotReady);
  // Set before the network is asked, so a show that fails to display uses up the ad too: another
  // Show reports NotReady.
  shown_ = true;
  SimulatedAdNetwork::ShowHandlers h;
  // The handlers hold the ad weakly and so do not keep it alive. If its last owner lets go during
  // the show, no signal is raised.
  std::weak_ptr<AppOpenAd> self = weak_from_this();
  h.hidden = [self](const AdImpression&) {
    if (auto ad = self.lock()) ad->sdk_.DeliverOffMainThread(ad->fullScreenContentClosed.Bind());
  };
  h.displayFailed = [self](int code, const AdImpression&) {
    if (auto ad = self.lock()) ad->Failed(code);
  };
  sdk_.network().Show(AdFormat::AppOpen, adUnitId_, std::move(h));
}

void AppOpenAd::Destroy() {
  sdk_.CheckBridge("AppOpenAd.Destroy");
  if (destroyed_) return;
  destroyed_ = true;
  // After Show, destroying merely marks the ad, and the handlers of that show still raise their
  // signals.
  if (!shown_) sdk_.network().Discard(AdFormat::AppOpen, adUnitId_, creativeId_);
}

}  // namespace rr
