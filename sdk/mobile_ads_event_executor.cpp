/*
 * Queues the action on the SDK that MobileAdsSdk::Get finds for the calling thread.
 */
#include "sdk/mobile_ads_event_executor.h"

#include "sdk/mobile_ads_sdk.h"

namespace rr {

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
  MobileAdsSdk::Get().ExecuteInUpdate(std::move(action));
}

}  // namespace rr
