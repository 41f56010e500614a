#pragma once
// Frame time of the current world. deltaTime is scaled and capped at maximumDeltaTime; inside
// FixedUpdate it reads fixedDeltaTime. The loop is driven with an explicit frame time, so a
// run is reproducible.
#include <cstdint>

namespace rr {

struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  double fixedTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  std::uint64_t frameCount = 0;
  double fixedAccumulator = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float fixedDeltaTime();
  static float fixedTime();
  static float timeScale();
  static int frameCount();
  static constexpr float MaxTimeScale = 100.0f;
  static void SetTimeScale(float scale);  // negative and NaN read as 0, above MaxTimeScale as it
  static void SetFixedDeltaTime(float seconds);
};

}  // namespace rr
