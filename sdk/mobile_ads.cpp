/*
 * Forwards start-up calls to the SDK that Get finds; the completion handler is moved along, not
 * copied.
 */
#include "sdk/mobile_ads.h"

namespace rr {

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
  MobileAdsSdk::Get().SetRequestConfiguration(configuration);
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  MobileAdsSdk::Get().Initialize(std::move(onComplete));
}

}  // namespace rr
