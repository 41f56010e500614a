#pragma once
// A banner of the mobile ads SDK stand-in: made for an ad unit, a size and a place on screen,
// then loaded, moved, shown, hidden and destroyed. A new view is hidden: it appears once Show
// is called and it holds an ad, so a banner is only on a screen that asked for one. A load
// replaces the view's ad in place (the old ad stays up until the new one arrives).
//
// Exactly one of loaded or loadFailed follows each load; paid follows the first showing of
// each loaded ad. All three are raised on the SDK's callback thread (see mobile_ads_sdk.h).
// A destroyed view raises nothing more and does nothing. A view belongs to the world it was
// made in and must not outlive it.
#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "sdk/ad_request.h"
#include "sdk/ad_size.h"

namespace rr {

class MobileAdsSdk;
struct BannerInfo;

class BannerView {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  Signal<> loaded;
  Signal<const LoadAdError&> loadFailed;
  Signal<const AdValue&> paid;

  void LoadAd(const AdRequest& request);
  void SetPosition(AdPosition position);
  void Show();
  void Hide();
  void Destroy();

  const BannerInfo& info() const { return *info_; }
  bool isDestroyed() const { return destroyed_; }

 private:
  void Loaded(bool filled, int errorCode, bool testAd);
  void MaybePaid();

  MobileAdsSdk& sdk_;
  std::shared_ptr<BannerInfo> info_;  // the SDK's list of views watches it
  // Shared with load results in flight, which read it to drop results of a destroyed view.
  std::shared_ptr<bool> alive_;
  std::uint64_t loadSerial_ = 0;  // a newer load replaces what an older one brings
  bool paidForThisAd_ = false;
  bool destroyed_ = false;
};

}  // namespace rr
