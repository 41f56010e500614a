#pragma once
// The application-wide table of named input axes: the on-screen joystick writes it, the
// player's movement reads it, so movement never depends on which joystick is on screen.
// Names are compared exactly ("horizontal" is another axis than "Horizontal"); values are
// kept as written, neither clamped nor filtered. The table outlives every scene.
#include <map>
#include <string>
#include <string_view>

namespace rr {

class InputSystemSimulator {
 public:
  InputSystemSimulator() = delete;

  static void SetAxis(std::string_view axisName, float value);
  // 0 for a name that was never set.
  static float GetAxis(std::string_view axisName);
  // Every axis written so far, by name (dumps).
  static const std::map<std::string, float, std::less<>>& Axes();
};

}  // namespace rr
