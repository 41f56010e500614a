/*
 * Checks coroutines and scheduled calls run by a Behaviour, with World::Tick as the clock. A
 * sequence runs up to its first wait inside StartCoroutine, then resumes during later ticks as its
 * waits end. The tests count steps after a known number of frames, mostly of 0.1 s, to pin the
 * frame on which something resumes. They also cover what ends a sequence: a stop call,
 * deactivating the object or destroying it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace rr {
namespace {

class Host : public Behaviour {};

class TimedSequenceTest : public ::testing::Test {
 protected:
  World world;
  // Members initialise in declaration order: the world has to exist before the object, and the
  // object before its component.
  GameObject* object = GameObject::Create("host");
  Host* host = object->AddComponent<Host>();

  void Run(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) world.Tick(dt);
  }
};

// Logs the scaled time at the start and the unscaled time after the wait, so the two are
// comparable only while the time scale stays 1. The list is held by reference and must outlive the
// sequence.
Coroutine Mark(std::vector<float>& marks, float wait, bool realtime) {
  marks.push_back(Time::time());
  if (realtime)
    co_await WaitForSecondsRealtime(wait);
  else
    co_await WaitForSeconds(wait);
  marks.push_back(Time::unscaledTime());
}

TEST_F(TimedSequenceTest, FirstStepRunsInsideStart) {
  std::vector<float> marks;
  host->StartCoroutine(Mark(marks, 1.0f, false));
  EXPECT_EQ(marks.size(), 1u);
}

TEST_F(TimedSequenceTest, ScaledWaitStandsStillAtTimeScaleZeroRealtimeDoesNot) {
  struct Case {
    bool realtime;
    std::size_t marksAfter;
  } cases[] = {{false, 1u}, {true, 2u}};
  for (const Case& c : cases) {
    std::vector<float> marks;
    Time::SetTimeScale(1.0f);
    host->StartCoroutine(Mark(marks, 0.5f, c.realtime));
    Time::SetTimeScale(0.0f);
    // Ten frames pass 1 s of real time, twice the 0.5 s wait, but no scaled time. Only the
    // realtime case gets its second mark here.
    Run(10);
    EXPECT_EQ(marks.size(), c.marksAfter) << "realtime=" << c.realtime;
    Time::SetTimeScale(1.0f);
    Run(10);
    EXPECT_EQ(marks.size(), 2u);
    host->StopAllCoroutines();
  }
}

TEST_F(TimedSequenceTest, WaitForSecondsResumesOnTheFrameItsTimeRunsOut) {
  std::vector<float> marks;
  Run(1);
  host->StartCoroutine(Mark(marks, 0.3f, false));
  Run(2);
  EXPECT_EQ(marks.size(), 1u);
  Run(1);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_NEAR(marks[1] - marks[0], 0.3f, 1e-4f);
}

TEST_F(TimedSequenceTest, NextFrameWaitUntilAndNestedSequences) {
  int step = 0;
  bool flag = false;
  auto child = [&]() -> Coroutine {
    co_await NextFrame();
    step = 10;
  };
  auto parent = [&]() -> Coroutine {
    step = 1;
    co_await NextFrame();
    step = 2;
    co_await WaitUntil([&] { return flag; });
    step = 3;
    co_await child();
    step += 1;
  };
  host->StartCoroutine(parent());
  EXPECT_EQ(step, 1);
  Run(1);
  EXPECT_EQ(step, 2);
  Run(3);
  EXPECT_EQ(step, 2);
  flag = true;
  // The condition now holds, so the parent sets 3 and starts the child in the same frame. The
  // child sets 10 one frame later, and the parent resumes the frame after that, giving 11.
  Run(1);
  EXPECT_EQ(step, 3);
  Run(1);
  EXPECT_EQ(step, 10);
  Run(1);
  EXPECT_EQ(step, 11);
}

TEST_F(TimedSequenceTest, DeactivationAndDestroyStopSequencesComponentDisableDoesNot) {
  int ticks = 0;
  auto loop = [&]() -> Coroutine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  host->StartCoroutine(loop());
  host->SetEnabled(false);
  Run(3);
  // One step inside StartCoroutine plus three frames, although the component was disabled.
  EXPECT_EQ(ticks, 4);
  object->SetActive(false);
  object->SetActive(true);
  Run(3);
  EXPECT_EQ(ticks, 4);
  host->StartCoroutine(loop());
  Destroy(object);  // deferred: the sequence still resumes this frame
  Run(3);
  // The new sequence adds one step at its start and one in the frame that ends with the
  // destruction: 4 + 1 + 1 = 6.
  EXPECT_EQ(ticks, 6);
  EXPECT_EQ(world.coroutines().RunningCount(), 0u);
}

TEST_F(TimedSequenceTest, StopByHandleAndSelfStop) {
  int a = 0, b = 0;
  auto count = [](int& n) -> Coroutine {
    for (;;) {
      ++n;
      co_await NextFrame();
    }
  };
  CoroutineHandle ha = host->StartCoroutine(count(a));
  host->StartCoroutine(count(b));
  host->StopCoroutine(ha);
  Run(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  CoroutineHandle self;
  auto stopper = [&]() -> Coroutine {
    // Suspending first lets StartCoroutine return and fill self before the next line uses it.
    co_await NextFrame();
    host->StopCoroutine(self);
    co_await NextFrame();
    ADD_FAILURE() << "a stopped sequence resumed";
  };
  self = host->StartCoroutine(stopper());
  Run(3);
  EXPECT_FALSE(world.coroutines().IsRunning(self.id));
}

TEST_F(TimedSequenceTest, StartOnInactiveObjectIsRefusedWithOneLine) {
  LogCapture log;
  object->SetActive(false);
  bool ran = false;
  auto seq = [&]() -> Coroutine {
    ran = true;
    // Makes the lambda a coroutine; without a co_ keyword in the body it would not be one.
    co_return;
  };
  EXPECT_FALSE(host->StartCoroutine(seq()));
  EXPECT_FALSE(ran);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(TimedSequenceTest, ScheduledCallsRepeatCancelAndSurviveDisable) {
  int once = 0, repeated = 0;
  // With frames of 0.1 s a delay of 0.25 is first met at t = 0.3. The repeating call is due at
  // 0.1, 0.3 and 0.5, hence one call by 0.2 and three by 0.5.
  host->Invoke("Once", [&] { ++once; }, 0.25f);
  host->InvokeRepeating("Tick", [&] { ++repeated; }, 0.1f, 0.2f);
  EXPECT_TRUE(host->IsInvoking("Once"));
  host->SetEnabled(false);
  Run(2);  // t = 0.2
  EXPECT_EQ(once, 0);
  EXPECT_EQ(repeated, 1);
  Run(1);  // t = 0.3
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(host->IsInvoking("Once"));
  Run(2);  // t = 0.5
  EXPECT_EQ(repeated, 3);
  host->CancelInvoke("Tick");
  Run(5);
  EXPECT_EQ(repeated, 3);
  EXPECT_FALSE(host->IsInvoking());
  host->Invoke("Late", [&] { ++once; }, 1.0f);
  Destroy(host);
  // Two seconds, well past the 1 s delay, so the unchanged count shows that destroying the
  // component dropped its pending call.
  Run(20);
  EXPECT_EQ(once, 1);
}

}  // namespace
}  // namespace rr
