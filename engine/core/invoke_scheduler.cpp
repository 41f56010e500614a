/*
 * Keeps delayed and repeating calls in one list and runs those whose time has come. Cancelling
 * only marks an entry dead, so it is legal from inside a running call; erasing is left to the end
 * of RunDue. Calls due in the same pass run in the order they were added, not by due time.
 */
#include "engine/core/invoke_scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace rr {

void InvokeScheduler::Add(ObjectId owner, std::string_view name, std::function<void()> fn, float delay,
                          float repeatRate) {
  if (!fn) return;
  // A negative, infinite or NaN delay becomes 0, which makes the call due at the next pass.
  if (!std::isfinite(delay) || delay < 0) delay = 0;
  if (!std::isfinite(repeatRate) || repeatRate < 0) repeatRate = 0;
  calls_.push_back({owner, std::string(name), std::move(fn), time_.time + delay, repeatRate, false});
}

void InvokeScheduler::Cancel(ObjectId owner) {
  for (Call& c : calls_)
    if (c.owner == owner) c.dead = true;
}

void InvokeScheduler::Cancel(ObjectId owner, std::string_view name) {
  for (Call& c : calls_)
    if (c.owner == owner && c.name == name) c.dead = true;
}

bool InvokeScheduler::IsInvoking(ObjectId owner) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return !c.dead && c.owner == owner; });
}

bool InvokeScheduler::IsInvoking(ObjectId owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.dead && c.owner == owner && c.name == name; });
}

void InvokeScheduler::RunDue() {
  // Fixing the count here keeps calls added during this pass from running in it.
  const std::size_t n = calls_.size();
  bool anyDead = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (calls_[i].dead || calls_[i].due > time_.time + 1e-6) continue;
    // The owner has been destroyed, so its call is dropped without running.
    if (!ObjectRegistry::Resolve(calls_[i].owner)) {
      calls_[i].dead = anyDead = true;
      continue;
    }
    // The call may schedule more (the vector may grow), so take the function out first.
    std::function<void()> fn = std::move(calls_[i].fn);
    const bool repeat = calls_[i].repeatRate > 0;
    // The due time moves on by one period per pass. With due 1.0, rate 0.5 and time 2.3, the call
    // runs now and becomes due at 1.5, so it catches up over the following passes.
    if (repeat)
      calls_[i].due += calls_[i].repeatRate;
    else
      calls_[i].dead = true;
    fn();
    // The function goes back only if the call did not cancel itself. The entry is indexed afresh
    // because fn may have made the vector reallocate.
    if (repeat && !calls_[i].dead) calls_[i].fn = std::move(fn);
    anyDead |= calls_[i].dead;
  }
  if (anyDead) std::erase_if(calls_, [](const Call& c) { return c.dead; });
}

}  // namespace rr
