#pragma once
// Timed sequences: C++20 coroutines owned by a Behaviour.
//
//   Coroutine Blink() {
//     for (;;) { Toggle(); co_await WaitForSeconds(0.5f); }
//   }
//   auto h = StartCoroutine(Blink());
//
// A sequence's first step runs inside StartCoroutine. Waits: WaitForSeconds (scaled time,
// stands still at time scale 0), WaitForSecondsRealtime, NextFrame, WaitUntil, and another
// Coroutine (the caller resumes after it ends). A sequence stops for good when its object is
// deactivated or destroyed, or through StopCoroutine; disabling only its Behaviour does not
// stop it. Frames come from a pool, so a running sequence allocates nothing per frame.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace rr {

class CoroutineScheduler;

struct CoroutineWait {
  enum class Kind : std::uint8_t { None, NextFrame, Seconds, Realtime, Until, Child };
  Kind kind = Kind::None;
  double until = 0;              // Seconds / Realtime deadline
  std::uint64_t frame = 0;       // frame the wait began in
  std::uint64_t child = 0;       // Child: id of the awaited sequence
  std::function<bool()> predicate;
};

class Coroutine {
 public:
  struct promise_type {
    CoroutineWait wait;
    std::uint64_t id = 0;  // set once scheduled

    Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Awaiting another sequence starts it under the same owner.
    struct ChildAwaiter {
      std::uint64_t child;
      bool finished;
      bool await_ready() const noexcept { return finished; }
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() const noexcept {}
    };
    ChildAwaiter await_transform(Coroutine&& child);
    template <class A>
    A&& await_transform(A&& awaitable) noexcept { return static_cast<A&&>(awaitable); }

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  Coroutine(Coroutine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Coroutine& operator=(Coroutine&& o) noexcept;
  ~Coroutine();

  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  explicit Coroutine(Handle h) : h_(h) {}
  Handle h_;
};

// Names a running sequence for StopCoroutine; empty when the sequence could not start.
struct CoroutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
double SchedulerTime();
double SchedulerRealtime();
std::uint64_t SchedulerFrame();
}  // namespace detail

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w.kind = seconds > 0 ? CoroutineWait::Kind::Seconds : CoroutineWait::Kind::NextFrame;
    w.until = detail::SchedulerTime() + seconds;
    w.frame = detail::SchedulerFrame();
  }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w.kind = seconds > 0 ? CoroutineWait::Kind::Realtime : CoroutineWait::Kind::NextFrame;
    w.until = detail::SchedulerRealtime() + seconds;
    w.frame = detail::SchedulerFrame();
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w.kind = CoroutineWait::Kind::NextFrame;
    w.frame = detail::SchedulerFrame();
  }
  void await_resume() const noexcept {}
};

// Resumes on the first frame the predicate holds (checked once per frame, from the next one).
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) noexcept {
    auto& w = h.promise().wait;
    w.kind = CoroutineWait::Kind::Until;
    w.frame = detail::SchedulerFrame();
    w.predicate = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

}  // namespace rr
