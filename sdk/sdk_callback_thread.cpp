#include "sdk/sdk_callback_thread.h"

#include <exception>
#include <utility>

namespace rr {

SdkCallbackThread::~SdkCallbackThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SdkCallbackThread::Post(std::function<void()> task) {
  if (!task) return;
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  }
  wake_.notify_one();
}

void SdkCallbackThread::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

std::vector<std::string> SdkCallbackThread::TakeFailures() {
  std::lock_guard lock(mutex_);
  return std::exchange(failures_, {});
}

bool SdkCallbackThread::isCurrent() const {
  std::lock_guard lock(mutex_);
  return worker_ == std::this_thread::get_id();
}

std::size_t SdkCallbackThread::completedTasks() const {
  std::lock_guard lock(mutex_);
  return completed_;
}

void SdkCallbackThread::Loop() {
  std::unique_lock lock(mutex_);
  worker_ = std::this_thread::get_id();
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) return;  // stopping, and nothing left to deliver
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    busy_ = true;
    lock.unlock();
    std::string failure;
    try {
      task();
    } catch (const std::exception& e) {
      failure = e.what();
      if (failure.empty()) failure = "exception";
    } catch (...) {
      failure = "unknown exception";
    }
    task = nullptr;  // what it captured goes on this thread, before the main thread moves on
    lock.lock();
    if (!failure.empty()) failures_.push_back(std::move(failure));
    ++completed_;
    busy_ = false;
    if (tasks_.empty()) idle_.notify_all();
  }
}

}  // namespace rr
