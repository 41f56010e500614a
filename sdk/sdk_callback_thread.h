#pragma once
// The thread an outside SDK calls back on. The mobile ads SDK of a phone delivers banner and
// full-screen content events on a thread of its own; the stand-ins hand those events to this
// thread so that game code receiving them has to pass them back to the main thread itself.
//
// Tasks run one at a time, in the order posted. WaitIdle blocks until every task posted so far
// has run: the main thread calls it once a frame before it takes what the tasks handed back, so
// a run sees the same events in the same frames whatever the threads' timing. Waiting and
// taking tasks use separate locks, so a task never learns of what the main thread did after
// posting it: a receiver that touches game state directly is a race a race detector reports,
// however the threads happen to be scheduled. A task that throws is dropped; TakeFailures
// reports it on the main thread. The thread starts with the first task and is joined when the
// object dies.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rr {

class SdkCallbackThread {
 public:
  SdkCallbackThread() = default;
  ~SdkCallbackThread();
  SdkCallbackThread(const SdkCallbackThread&) = delete;
  SdkCallbackThread& operator=(const SdkCallbackThread&) = delete;

  void Post(std::function<void()> task);
  void WaitIdle();
  // What the tasks that threw since the last call said.
  std::vector<std::string> TakeFailures();
  // Tasks run so far.
  std::size_t completedTasks() const;

 private:
  void Loop();
  // The queue: guarded by queueMutex_, which the main thread holds only while posting.
  std::mutex queueMutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::thread thread_;
  // Progress: guarded by stateMutex_, which the thread takes only once a task has run.
  mutable std::mutex stateMutex_;
  std::condition_variable idle_;
  std::size_t pending_ = 0;  // posted and not yet run
  std::size_t completed_ = 0;
  std::vector<std::string> failures_;
};

}  // namespace rr
