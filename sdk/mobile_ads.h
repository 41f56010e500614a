#pragma once
// The mobile ads SDK's start-up calls, on the current world's MobileAdsSdk.
#include <functional>

#include "sdk/mobile_ads_sdk.h"

namespace rr {

class MobileAds {
 public:
  static void SetRequestConfiguration(const RequestConfiguration& configuration);
  // onComplete runs once, on the main thread, when the SDK has started.
  static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
};

}  // namespace rr
