#pragma once
// An app-open ad of the mobile ads SDK stand-in: loaded for an ad unit, then shown once over
// the whole screen through the network's presenter, or destroyed.
//
// Load's completion runs once on the main thread, with an ad or with an error. After Show,
// fullScreenContentClosed or fullScreenContentFailed follows, raised on the SDK's callback
// thread (see mobile_ads_sdk.h); a show while another full-screen ad is up fails. An ad shows
// at most once; a destroyed ad cannot show.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/signal.h"
#include "sdk/ad_request.h"

namespace rr {

class MobileAdsSdk;

class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const std::optional<LoadAdError>& error)>;
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);

  // Made by Load.
  AppOpenAd(MobileAdsSdk& sdk, std::string adUnitId, std::string creativeId, bool testAd);
  AppOpenAd(const AppOpenAd&) = delete;
  AppOpenAd& operator=(const AppOpenAd&) = delete;

  Signal<> fullScreenContentClosed;
  Signal<const AdError&> fullScreenContentFailed;

  // Loaded, not shown yet, not destroyed.
  bool CanShowAd() const;
  void Show();
  void Destroy();

  const std::string& adUnitId() const { return adUnitId_; }
  const std::string& creativeId() const { return creativeId_; }
  bool isDestroyed() const { return destroyed_; }
  bool isTestAd() const { return testAd_; }

 private:
  void Failed(int code);
  MobileAdsSdk& sdk_;
  std::string adUnitId_, creativeId_;
  bool testAd_ = false;
  bool shown_ = false;
  bool destroyed_ = false;
};

}  // namespace rr
