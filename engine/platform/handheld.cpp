/*
 * Counts vibration requests in one static record and passes each on to the hook when one is set.
 */
#include "engine/platform/handheld.h"

#include <utility>

namespace rr {

namespace {
struct HandheldState {
  int count = 0;
  std::function<void()> hook;
};
HandheldState& State() {
  static HandheldState s;
  return s;
}
}  // namespace

void Handheld::Vibrate() {
  // Counted first, so a hook that reads the count sees this call included.
  ++State().count;
  if (State().hook) State().hook();
}

int Handheld::vibrationCount() { return State().count; }
void Handheld::SetVibrateHook(std::function<void()> hook) { State().hook = std::move(hook); }
void Handheld::Reset() { State() = HandheldState{}; }

}  // namespace rr
