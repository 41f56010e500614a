#pragma once
// A world's scheduled calls (Behaviour::Invoke and friends), run at step 6 of the frame.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace rr {

struct TimeState;

class InvokeScheduler {
 public:
  explicit InvokeScheduler(const TimeState& time) : time_(time) {}

  void Add(ObjectId owner, std::string_view name, std::function<void()> fn, float delay, float repeatRate);
  void Cancel(ObjectId owner);
  void Cancel(ObjectId owner, std::string_view name);
  bool IsInvoking(ObjectId owner) const;
  bool IsInvoking(ObjectId owner, std::string_view name) const;
  // Calls everything that is due; calls added meanwhile wait for the next frame.
  void RunDue();
  void Clear() { calls_.clear(); }

 private:
  struct Call {
    ObjectId owner;
    std::string name;
    std::function<void()> fn;
    double due;
    float repeatRate;
    bool dead;
  };
  const TimeState& time_;
  std::vector<Call> calls_;
};

}  // namespace rr
