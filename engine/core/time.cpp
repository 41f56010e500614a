/*
 * Forwards each call to the TimeState of the world that is current at that moment; inside a fixed
 * step, deltaTime and time switch to their fixed counterparts.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace rr {
namespace {
const TimeState& T() { return World::Current().time(); }
}  // namespace

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::timeScale() { return T().timeScale; }
int Time::frameCount() { return static_cast<int>(T().frameCount); }

// NaN is tested by name because it fails `scale < 0`. A scale of 250 is stored as 100.
void Time::SetTimeScale(float scale) {
  // Capped, so one frame's fixed steps stay countable (at 1e30 they would never end).
  World::Current().time().timeScale = (std::isnan(scale) || scale < 0) ? 0.0f : std::min(scale, MaxTimeScale);
}

// A rejected value leaves the old step: with a step of 0, World::RunFixedSteps would subtract
// nothing and loop forever.
void Time::SetFixedDeltaTime(float seconds) {
  if (std::isfinite(seconds) && seconds >= 0.0001f) World::Current().time().fixedDeltaTime = seconds;
}

}  // namespace rr
