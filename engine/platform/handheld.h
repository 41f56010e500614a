#pragma once
// Device vibration. Each call is counted; the runtime may install a hook that shows or plays
// it (a phone buzzes, the desktop build flashes a marker).
#include <functional>

namespace rr {

class Handheld {
 public:
  static void Vibrate();
  static int vibrationCount();
  static void SetVibrateHook(std::function<void()> hook);  // empty to remove
  static void Reset();  // count to zero, no hook
};

}  // namespace rr
