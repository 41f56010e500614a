// Frame-loop costs of the engine core. Run: engine_bench --benchmark_filter='BM_(Update|Function|Handle|Coroutine)'
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/allocation_counter.h"
#include "engine/core/world.h"

namespace rr {
namespace {

// Volatile, so the compiler must carry out each read and write and cannot drop the otherwise empty
// work.
volatile int gSink = 0;

class Ticker : public Behaviour {
 public:
  void Update() override { gSink = gSink + 1; }
};

// Has no Update of its own. In BM_UpdateDispatch one stands beside each Ticker, and the results
// are divided by the tickers alone.
class Idle : public Behaviour {
 public:
  int value = 0;
};

void EmptyWork() { gSink = gSink + 1; }

void BM_UpdateDispatch(benchmark::State& state) {
  World world;
  world.MakeCurrent();
  const int n = 10000;
  for (int i = 0; i < n; ++i) {
    GameObject::Create("ticker")->AddComponent<Ticker>();
    GameObject::Create("idle")->AddComponent<Idle>();
  }
  for (int i = 0; i < 3; ++i) world.Tick(1.0f / 60.0f);  // warm-up: Start, list growth
  // Read after the warm-up, so the count covers only the timed frames and shows whether a settled
  // frame still allocates.
  const std::size_t before = AllocationCounter::Now().allocations;
  std::size_t frames = 0;
  for (auto _ : state) {
    world.Tick(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(AllocationCounter::Now().allocations - before) / static_cast<double>(frames);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
  // Rate and invert together give time per call instead of calls per second: a frame of 1 ms over
  // 10000 updates shows as 100 ns.
  state.counters["ns/Update"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

// A baseline for BM_UpdateDispatch: the same number of calls doing the same work, but through
// plain pointers in a vector.
void BM_FunctionPointerLoop(benchmark::State& state) {
  const int n = 10000;
  std::vector<void (*)()> calls(n, &EmptyWork);
  for (auto _ : state) {
    for (auto* f : calls) f();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
  state.counters["ns/call"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FunctionPointerLoop)->Unit(benchmark::kMicrosecond);

void BM_HandleResolve(benchmark::State& state) {
  World world;
  world.MakeCurrent();
  std::vector<Ref<Idle>> refs;
  for (int i = 0; i < 1000; ++i) refs.emplace_back(GameObject::Create("idle")->AddComponent<Idle>());
  for (auto _ : state) {
    int sum = 0;
    for (const auto& r : refs)
      if (Idle* p = r.get()) sum += p->value;
    // Without this the sum would be unused and the compiler could remove the loop being measured.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_HandleResolve);

class Waiter : public Behaviour {
 public:
  Coroutine Loop() {
    for (;;) {
      gSink = gSink + 1;
      co_await NextFrame();
    }
  }
  Coroutine Timed() {
    // 0.01 s is shorter than the 1/60 s frame, so this wait has run out by the next frame.
    for (;;) co_await WaitForSeconds(0.01f);
  }
};

void BM_CoroutineResume(benchmark::State& state) {
  World world;
  world.MakeCurrent();
  const int n = 1000;
  for (int i = 0; i < n; ++i) {
    auto* w = GameObject::Create("waiter")->AddComponent<Waiter>();
    w->StartCoroutine(w->Loop());
    w->StartCoroutine(w->Timed());
  }
  for (int i = 0; i < 3; ++i) world.Tick(1.0f / 60.0f);
  const std::size_t before = AllocationCounter::Now().allocations;
  std::size_t frames = 0;
  for (auto _ : state) {
    world.Tick(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(AllocationCounter::Now().allocations - before) / static_cast<double>(frames);
  // Items are waiters, not resumes: each of the 1000 runs two coroutines.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_CoroutineResume)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rr
