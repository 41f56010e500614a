#pragma once
// Passes work from the mobile ads SDK's callback thread back to the main thread: the action
// runs on the main thread at the start of the next frame's update. Call it from the main
// thread or from a callback on the SDK's thread (it then reaches the SDK that called).
#include <functional>

namespace rr {

class MobileAdsEventExecutor {
 public:
  static void ExecuteInUpdate(std::function<void()> action);
};

}  // namespace rr
