#pragma once
// Runs a world's timed sequences (see coroutine.h for the rules they follow).
#include <cstdint>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"

namespace rr {

class Behaviour;
class GameObject;
struct TimeState;

class CoroutineScheduler {
 public:
  explicit CoroutineScheduler(const TimeState& time) : time_(time) {}
  ~CoroutineScheduler();

  // Runs the first step at once; an empty handle when the sequence ended in that step.
  CoroutineHandle Start(Behaviour& owner, Coroutine sequence, std::uint64_t parent = 0);
  void Stop(std::uint64_t id);
  void StopAll(ObjectId owner);
  void StopAllOn(const GameObject& object);
  void StopEverything();
  // Resumes every sequence whose wait is over (step 7 of the frame).
  void Resume();

  bool IsRunning(std::uint64_t id) const;
  Behaviour* OwnerOf(std::uint64_t id) const;
  std::size_t RunningCount() const;
  const TimeState& time() const { return time_; }

 private:
  struct Entry {
    Coroutine::Handle handle;
    std::uint64_t id;
    std::uint64_t parent;
    ObjectId owner;
    ObjectId object;
    bool running;
    bool dead;
  };
  Entry* Find(std::uint64_t id);
  const Entry* Find(std::uint64_t id) const;
  void Kill(Entry& e);
  void Step(std::size_t index);  // resume one entry by index (the vector may grow)
  bool Ready(const Entry& e) const;
  void Compact();

  const TimeState& time_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
};

}  // namespace rr
