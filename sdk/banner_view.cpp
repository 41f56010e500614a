/*
 * Keeps a banner's state in a shared record registered with the SDK and raises the view's signals
 * through the SDK's off-main-thread delivery. LoadAd asks the network, and Loaded stores the
 * answer. Payment is tried both after a fill and on Show, since either may be what brings the ad
 * on screen.
 */
#include "sdk/banner_view.h"

#include "sdk/ad_error_code.h"
#include "sdk/mobile_ads_sdk.h"
#include "sdk/simulated_ad_network.h"

namespace rr {
namespace {

// In millionths, so 0.0015 USD.
constexpr std::int64_t kImpressionMicros = 1500;  // what one simulated banner impression earns

}  // namespace

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : sdk_(MobileAdsSdk::Get()), info_(std::make_shared<BannerInfo>()), alive_(std::make_shared<bool>(true)) {
  sdk_.CheckBridge("BannerView");
  info_->adUnitId = std::move(adUnitId);
  info_->size = size;
  info_->position = position;
  info_->serial = sdk_.RegisterBanner(info_);
}

BannerView::~BannerView() {
  *alive_ = false;
}

void BannerView::LoadAd(const AdRequest&) {
  sdk_.CheckBridge("BannerView.LoadAd");
  if (destroyed_) return;
  info_->loading = true;
  const std::uint64_t serial = ++loadSerial_;
  const bool test = sdk_.isTestDevice();
  sdk_.network().Load(
      AdFormat::Banner, info_->adUnitId,
      [this, alive = std::weak_ptr<bool>(alive_), serial, test](const AdLoadResult& r) {
        auto live = alive.lock();
        // Drops an answer when the view is gone or destroyed, or when a newer LoadAd has raised
        // loadSerial_. The alive flag must be tested first: without a live view, reading
        // loadSerial_ would touch freed memory.
        if (!live || !*live || serial != loadSerial_) return;
        Loaded(r.filled, r.errorCode, test || r.ad.networkName == "Test");
      },
      test);
}

void BannerView::Loaded(bool filled, int errorCode, bool testAd) {
  info_->loading = false;
  if (filled) {
    info_->loaded = true;
    info_->testAd = testAd;
    paidForThisAd_ = false;
    sdk_.DeliverOffMainThread(loaded.Bind());
    MaybePaid();
  } else {
    // A failed load leaves info_->loaded as it was, so a banner filled earlier still counts as
    // loaded.
    LoadAdError error;
    error.code = errorCode;
    error.message = std::string(AdErrorCode::Message(errorCode));
    sdk_.DeliverOffMainThread(loadFailed.Bind(error));
  }
}

void BannerView::MaybePaid() {
  // Pays once per filled load: hiding and showing the same ad again earns nothing more, until
  // Loaded clears the flag for the next fill.
  if (paidForThisAd_ || !info_->onScreen()) return;
  paidForThisAd_ = true;
  sdk_.DeliverOffMainThread(paid.Bind(AdValue{kImpressionMicros, "USD"}));
}

void BannerView::SetPosition(AdPosition position) {
  sdk_.CheckBridge("BannerView.SetPosition");
  if (!destroyed_) info_->position = position;
}

void BannerView::Show() {
  sdk_.CheckBridge("BannerView.Show");
  if (destroyed_) return;
  info_->visible = true;
  MaybePaid();
}

void BannerView::Hide() {
  sdk_.CheckBridge("BannerView.Hide");
  if (!destroyed_) info_->visible = false;
}

void BannerView::Destroy() {
  sdk_.CheckBridge("BannerView.Destroy");
  if (destroyed_) return;
  destroyed_ = true;
  *alive_ = false;
  // The SDK's list holds the info weakly: a fresh copy keeps info() readable here while the
  // list forgets the view.
  info_ = std::make_shared<BannerInfo>(*info_);
  info_->loading = info_->loaded = info_->visible = false;
}

}  // namespace rr
