/*
 * Queues one delayed ad request under a name when enabled and cancels it by that name when
 * disabled; the ad service is looked up at each use, and without one nothing is asked.
 */
#include "game/ads/med_banner_manager.h"

#include "game/ads/admob_ads_manager.h"

namespace rr {

void MedBannerManager::OnEnable() { Invoke("ShowBanner", [this] { ShowBanner(); }, ShowDelay); }

void MedBannerManager::ShowBanner() {
  AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
  if (!ads) return;
  if (AdaptiveBannerOnTop) ads->ShowAdaptiveBanner(AdPosition::Top);
  if (MedBannerOnBottomLeft) ads->ShowMediumBanner(AdPosition::BottomLeft);
  if (ShowInterstitial) ads->ShowInterstitial();
}

void MedBannerManager::OnDisable() {
  if (AdmobAdsManager* ads = AdmobAdsManager::Instance.get()) ads->HideMediumBannerEvent();
  // Outside the test above, so a waiting request is dropped even without an ad service.
  CancelInvoke("ShowBanner");
}

void MedBannerManager::Describe(Inspector& in) const {
  in.Field("AdaptiveBannerOnTop", AdaptiveBannerOnTop);
  in.Field("MedBannerOnBottomLeft", MedBannerOnBottomLeft);
  in.Field("ShowInterstitial", ShowInterstitial);
}

}  // namespace rr
