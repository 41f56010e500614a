/*
 * Checks when an Animator fires the events placed on its states, and to whom. The tests add states
 * to a shared controller, bind it, and let listeners append label and event name to one list. They
 * then tick the world by chosen frame lengths and compare that list or count its entries. States
 * are added before Bind throughout, and the log is captured so that warnings can be counted too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"

namespace rr {
namespace {

using Mode = AnimatorConditionMode;
// An eighth of a second is exact in binary, so sums of frames are exact as well: four of them make
// 0.5 and land right on an event placed there.
constexpr float kFrame = 0.125f;

// Records the events it hears, under its own label.
class Listener : public Behaviour {
 public:
  void Listen(Animator* animator, const std::string& event, std::vector<std::string>* heard, std::string label) {
    // Label and event are captured by copy because the parameters are gone when the handler runs.
    // The list is held by pointer and has to outlive the handler. Passing this as owner ties the
    // handler to the component, which is how it can be removed later.
    animator->AddEventHandler(this, event, [heard, label, event] { heard->push_back(label + ":" + event); });
  }
};

class AnimationEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object = GameObject::Create("guard");
    animator = object->AddComponent<Animator>();
  }
  void Bind() { animator->SetRuntimeAnimatorController(controller); }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) world.Tick(dt);
  }
  int Count(const std::string& entry) const { return static_cast<int>(std::count(heard.begin(), heard.end(), entry)); }

  // Declared before the world, so it is built first and destroyed last and also captures what the
  // world logs while starting and shutting down.
  LogCapture log;
  World world;
  std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Events");
  GameObject* object = nullptr;
  Animator* animator = nullptr;
  std::vector<std::string> heard;
};

TEST_F(AnimationEventTest, LoopingStateFiresOncePerPassAndAFinishedStateNeverAgain) {
  controller->AddState({.name = "Walk", .length = 1, .loop = true, .events = {{0.5f, "FootStep"}}});
  controller->AddState({.name = "Swing", .length = 1, .events = {{0, "Start"}, {0.5f, "PerformAttack"}, {1, "End"}}});
  Bind();
  auto* l = object->AddComponent<Listener>();
  for (const char* e : {"FootStep", "Start", "PerformAttack", "End"}) l->Listen(animator, e, &heard, "l");

  Frames(4);  // 0.5: exactly on the event
  EXPECT_EQ(Count("l:FootStep"), 1);
  // This frame starts at 0.5, where the last one ended. The event belongs to the frame that
  // reached it and must not fire again.
  Frames(3);  // 0.875
  EXPECT_EQ(Count("l:FootStep"), 1);
  Frames(5);  // 1.5: second pass
  EXPECT_EQ(Count("l:FootStep"), 2);
  Frames(4, 0.25f);  // 2.5: third
  EXPECT_EQ(Count("l:FootStep"), 3);

  heard.clear();
  // Restarts the state at time 0, so the event placed at 0 lies in the first frame played.
  animator->Play("Swing", 0, 0);
  Frames(8);   // to 1.0
  Frames(16);  // far past 1: the swing does not loop
  // The 24 frames cover three times the state's length, yet each event appears once, in order of
  // time.
  EXPECT_EQ(heard, (std::vector<std::string>{"l:Start", "l:PerformAttack", "l:End"}));
}

TEST_F(AnimationEventTest, LongFrameOverSeveralPassesFiresEachPass) {
  // Event times are fractions of a pass, not seconds: 0.5 of this state is 0.125 s. The ticks lie
  // at 0.5, 1.5 and 2.5 passes.
  controller->AddState({.name = "Spin", .length = 0.25f, .loop = true, .events = {{0.5f, "Tick"}}});
  Bind();
  object->AddComponent<Listener>()->Listen(animator, "Tick", &heard, "l");
  world.Tick(0.3125f);  // 1.25 passes: the first pass's tick
  world.Tick(0.3125f);  // to 2.5 passes: ticks of passes 1 and 2
  EXPECT_EQ(Count("l:Tick"), 3);
}

TEST_F(AnimationEventTest, AbsurdSpeedFiresABoundedNumberOfEventsAndNothingOverflows) {
  controller->AddFloat("Rate", 1);
  controller->AddState({.name = "Spin", .length = 0.001f, .loop = true, .speedParameter = "Rate", .events = {{0.5f, "Tick"}}});
  Bind();
  object->AddComponent<Listener>()->Listen(animator, "Tick", &heard, "l");
  // One frame of 0.125 s at this rate is about 1.25e32 passes of a 0.001 s state.
  animator->SetFloat("Rate", 1e30f);  // passes far beyond what an int counts
  Frames(3);
  EXPECT_GE(Count("l:Tick"), 1);
  // At most 16 firings per frame are accepted, over three frames.
  EXPECT_LE(Count("l:Tick"), 3 * 16);
  EXPECT_FALSE(std::isnan(animator->GetCurrentAnimatorStateInfo(0).normalizedTime));
}

TEST_F(AnimationEventTest, EventsReachOnlyHandlersOfTheirNameAndNeverADestroyedOwner) {
  controller->AddState({.name = "Attack", .length = 1, .loop = true, .events = {{0.25f, "PerformAttack"}, {0.75f, "Recover"}}});
  Bind();
  auto* relay = object->AddComponent<Listener>();
  auto* other = object->AddComponent<Listener>();
  relay->Listen(animator, "PerformAttack", &heard, "relay");
  other->Listen(animator, "Recover", &heard, "other");
  other->Listen(animator, "PerformAttack", &heard, "other");
  Frames(8);
  // One second crosses 0.25 and then 0.75. Handlers of the same event run in the order in which
  // they were added.
  EXPECT_EQ(heard, (std::vector<std::string>{"relay:PerformAttack", "other:PerformAttack", "other:Recover"}));

  heard.clear();
  relay->SetEnabled(false);  // a disabled owner still hears
  // From 1.0 to 1.25, which is exactly the second pass's PerformAttack.
  Frames(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"relay:PerformAttack", "other:PerformAttack"}));
  heard.clear();
  Destroy(relay);  // gone at the end of the next frame
  // From 1.25 to 2.25: Recover comes first, at 1.75, and PerformAttack at 2.25. No event falls
  // into the frame in which the relay is still waiting to be destroyed.
  Frames(8);
  EXPECT_EQ(heard, (std::vector<std::string>{"other:Recover", "other:PerformAttack"}));

  heard.clear();
  animator->RemoveEventHandlers(other);
  Frames(8);
  EXPECT_TRUE(heard.empty());
  // This last second crosses PerformAttack once with no handler left, and that one crossing is
  // reported.
  EXPECT_EQ(log.CountContaining("'PerformAttack' has no handler"), 1u);
}

TEST_F(AnimationEventTest, EventsOfAWeightlessLayerStayQuiet) {
  controller->AddState({.name = "Base", .loop = true});
  const int upper = controller->AddLayer("UpperBody", 0);
  controller->AddState({.name = "Fire", .length = 1, .loop = true, .events = {{0.5f, "Shoot"}}}, upper);
  Bind();
  object->AddComponent<Listener>()->Listen(animator, "Shoot", &heard, "l");
  Frames(8);
  EXPECT_EQ(Count("l:Shoot"), 0);
  animator->SetLayerWeight(upper, 1);
  // Another second crosses the event once. A count of 1 also shows that the event missed at weight
  // 0 is not made up for.
  Frames(8);
  EXPECT_EQ(Count("l:Shoot"), 1);
}

TEST_F(AnimationEventTest, HandlerThatSwitchesStateEndsThatLayersFrameThere) {
  controller->AddTrigger("Go");
  controller->AddState({.name = "A", .length = 1, .loop = true, .events = {{0.1f, "Switch"}, {0.3f, "Late"}}});
  controller->AddState({.name = "B", .loop = true});
  controller->AddState({.name = "C", .loop = true});
  controller->AddTransition("B", {.destination = "C", .conditions = {{Mode::If, "Go"}}});
  Bind();
  auto* l = object->AddComponent<Listener>();
  l->Listen(animator, "Late", &heard, "l");
  animator->AddEventHandler(l, "Switch", [this] {
    animator->Play("B");
    // Makes the transition from B to C ready at once, so that taking it within the same frame
    // would show up as C.
    animator->SetTrigger("Go");
  });
  world.Tick(0.3125f);  // passes both events in one frame
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B")) << "no transition on top of the handler's Play";
  EXPECT_TRUE(heard.empty()) << "the old state's later event does not fire after it was left";
  // The trigger was not used up, so the next frame takes the transition.
  Frames(1);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("C"));
}

TEST_F(AnimationEventTest, HandlerThatDisablesOrDestroysTheAnimatorIsSafe) {
  controller->AddState({.name = "A", .length = 1, .loop = true, .events = {{0.1f, "Stop"}, {0.3f, "Late"}}});
  Bind();
  auto* l = object->AddComponent<Listener>();
  l->Listen(animator, "Late", &heard, "l");
  animator->AddEventHandler(l, "Stop", [this] { animator->SetEnabled(false); });
  world.Tick(0.3125f);
  EXPECT_TRUE(heard.empty()) << "switched off before its later event";
  // Time had already moved to the end of the frame when the handlers ran, so switching off in the
  // middle does not wind it back.
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3125f);

  animator->SetEnabled(true);
  // Clears the Stop handler as well; otherwise it would switch the animator off again at 1.1,
  // before the second pass reaches Late.
  animator->RemoveEventHandlers(l);
  l->Listen(animator, "Late", &heard, "l");
  animator->AddEventHandler(l, "Late", [this] { Destroy(object); });
  // The raw pointer would dangle once the object is destroyed; this handle turns false instead.
  Ref<Animator> handle(animator);
  // Time goes from 0.3125 to 1.3125, so only the eighth frame crosses 1.3 and the object is gone
  // when that frame ends.
  Frames(8);  // 1.3: Late again; its second handler destroys the whole object
  EXPECT_EQ(heard, (std::vector<std::string>{"l:Late"}));
  EXPECT_FALSE(handle);
  // The world has to keep running without the destroyed animator.
  Frames(2);
}

TEST_F(AnimationEventTest, EventAtTheStartFiresWhenTheStateIsEntered) {
  controller->AddTrigger("Go");
  controller->AddState({.name = "Idle", .loop = true});
  controller->AddState({.name = "Swing", .length = 1, .events = {{0, "Begin"}}});
  controller->AddTransition("Idle", {.destination = "Swing", .conditions = {{Mode::If, "Go"}}});
  Bind();
  object->AddComponent<Listener>()->Listen(animator, "Begin", &heard, "l");
  animator->SetTrigger("Go");
  Frames(1);  // enters Swing at 0
  Frames(1);  // plays from 0: the start event fires
  // Moving on to 0.625 must not fire the start event a second time.
  Frames(4);
  EXPECT_EQ(Count("l:Begin"), 1);
  Time::SetTimeScale(0);
  animator->Play("Swing", 0, 0);
  Frames(2);  // standing still is no pass
  EXPECT_EQ(Count("l:Begin"), 1);
  Time::SetTimeScale(1);
  // The first frame that really moves away from 0 fires the event that the standing frames held
  // back.
  Frames(1);
  EXPECT_EQ(Count("l:Begin"), 2);
}

}  // namespace
}  // namespace rr
