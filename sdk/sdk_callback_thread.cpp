/*
 * Runs posted tasks on one worker thread. Post counts a task and queues it, Loop runs it and
 * lowers the count, and WaitIdle sleeps until the count is zero.
 */
#include "sdk/sdk_callback_thread.h"

#include <exception>
#include <utility>

namespace rr {

SdkCallbackThread::~SdkCallbackThread() {
  {
    // Set under the lock, so the worker cannot miss the wake-up between testing its condition and
    // falling asleep.
    std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SdkCallbackThread::Post(std::function<void()> task) {
  if (!task) return;
  {
    // Counted before queueing: the worker could otherwise finish first and lower the unsigned
    // pending_ below zero, where it wraps.
    std::lock_guard lock(stateMutex_);
    ++pending_;
  }
  {
    std::lock_guard lock(queueMutex_);
    tasks_.push_back(std::move(task));
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  }
  wake_.notify_one();
}

void SdkCallbackThread::WaitIdle() {
  std::unique_lock lock(stateMutex_);
  idle_.wait(lock, [this] { return pending_ == 0; });
}

std::vector<std::string> SdkCallbackThread::TakeFailures() {
  std::lock_guard lock(stateMutex_);
  return std::exchange(failures_, {});
}

std::size_t SdkCallbackThread::completedTasks() const {
  std::lock_guard lock(stateMutex_);
  return completed_;
}

void SdkCallbackThread::Loop() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(queueMutex_);
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      if (tasks_.empty()) return;  // stopping, and nothing left to deliver
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    std::string failure;
    // An exception that left the thread's function would end the whole program.
    try {
      task();
    } catch (const std::exception& e) {
      failure = e.what();
      if (failure.empty()) failure = "exception";
    } catch (...) {
      failure = "unknown exception";
    }
    task = nullptr;  // what it captured goes here, before the main thread moves on
    std::lock_guard lock(stateMutex_);
    if (!failure.empty()) failures_.push_back(std::move(failure));
    ++completed_;
    if (--pending_ == 0) idle_.notify_all();
  }
}

}  // namespace rr
