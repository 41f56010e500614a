/*
 * Copies ids and keys from a scene's parsed data onto components that it creates, each on a game
 * object of its own; an absent key leaves an empty string.
 */
#include "scenes/common/ad_service.h"

#include "engine/core/game_object.h"
#include "game/ads/admob_ads_manager.h"
#include "game/ads/soler_engine_handler.h"

namespace rr {

AdmobAdsManager* BuildAdService(const layout::Json& ids) {
  // A live manager is returned as it stands, so the ids given in this call are not applied to it.
  if (AdmobAdsManager* live = AdmobAdsManager::Instance.get()) return live;
  auto* ads = GameObject::Create("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
  ads->LovinInter = layout::String(ids, "LovinInter", "");
  ads->LovinReward = layout::String(ids, "LovinReward", "");
  ads->ADMOB_APP_ID = layout::String(ids, "ADMOB_APP_ID", "");
  ads->ADMOB_BANNER_AD_ID = layout::String(ids, "ADMOB_BANNER_AD_ID", "");
  ads->ADMOB_APPOPEN_AD_ID = layout::String(ids, "ADMOB_APPOPEN_AD_ID", "");
  ads->ADMOB_MEDIUMBANNER_AD_ID = layout::String(ids, "ADMOB_MEDIUMBANNER_AD_ID", "");
  ads->ADMOB_TEST_DEVICE_ID = layout::String(ids, "ADMOB_TEST_DEVICE_ID", "");
  ads->UMP_TEST_DEVICE_HASHED_ID = layout::String(ids, "UMP_TEST_DEVICE_HASHED_ID", "");
  return ads;
}

SolerEngineHandler* BuildAttribution(const layout::Json& attribution) {
  // No live handler is looked for here, so each call makes a new object.
  auto* handler = GameObject::Create("SolerEngineHandler")->AddComponent<SolerEngineHandler>();
  handler->AppKey = layout::String(attribution, "AppKey", "");
  return handler;
}

}  // namespace rr
