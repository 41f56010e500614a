#pragma once
// Seedable random numbers with the engine's ranges: integer ranges exclude the maximum,
// float ranges include it. One global stream, so a run is reproducible from its seed.
#include <cstdint>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"

namespace rr {

class Random {
 public:
  static void InitState(std::uint32_t seed);
  // [min, max) ; min when max <= min.
  static int Range(int min, int max);
  // [min, max] ; order of the bounds does not matter.
  static float Range(float min, float max);
  // [0, 1]
  static float value();
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Quaternion rotation();
  static Color ColorHSV(float hueMin = 0, float hueMax = 1, float saturationMin = 0, float saturationMax = 1,
                        float valueMin = 0, float valueMax = 1, float alphaMin = 1, float alphaMax = 1);
  static std::uint32_t NextUInt();
};

}  // namespace rr
