/*
 * Drives Animator components through whole world ticks and checks which state each layer plays,
 * how far it has run and which parameters still hold. A test fills the fixture's
 * AnimatorController with parameters, states and transitions, binds an animator to it, then writes
 * parameters and steps frames. Transitions are decided during a tick, while Play acts inside the
 * call. Expectations on normalizedTime use exact equality, so state lengths and frame counts have
 * to be chosen together. Captured log output is checked too: bad names and refused definitions
 * must leave a set number of lines.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"

namespace rr {
namespace {

using Mode = AnimatorConditionMode;

// Frame times that are exact in binary keep normalised times exact too.
constexpr float kFrame = 0.125f;

// gtest builds a new fixture object for each test, so the controller, the world and the captured
// log start fresh every time.
class AnimatorTest : public ::testing::Test {
 protected:
  // Binds the new animator to whatever controller points to at the time of the call. Two calls
  // without a reassignment give two animators that share one controller.
  Animator* MakeAnimator(const std::string& name = "hero") {
    GameObject* g = GameObject::Create(name);
    auto* a = g->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(controller);
    return a;
  }
  // At speed 1 a state of the default 1 s length gains dt per frame, so Frames(2) moves its
  // normalizedTime by 0.25.
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) world.Tick(dt);
  }

  // Declared before world, so it is built first and destroyed last and the capture spans the
  // world's whole life.
  LogCapture log;
  World world;
  std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Test");
};

// --- transitions -----------------------------------------------------------------------------

struct ConditionCase {
  const char* label;
  AnimatorControllerParameterType type;
  Mode mode;
  float threshold;
  float start;  // the parameter's default: the condition must not hold for it
  float value;  // then written through the setter that fits type
  bool fires;
};

// Each row builds a controller whose single transition from A to B hangs on one condition, so the
// state's name after a frame tells whether that condition held.
TEST_F(AnimatorTest, ConditionsOnEveryParameterKind) {
  using T = AnimatorControllerParameterType;
  // The equal rows pin Greater and Less as strict: 0.5 against a threshold of 0.5 must stay in A.
  // The starting values have to fail the condition, which is why the Less rows begin at 1 and 5,
  // the NotEqual row at its threshold 3 and the IfNot row at true.
  const ConditionCase cases[] = {
      {"float greater, above", T::Float, Mode::Greater, 0.5f, 0, 0.6f, true},
      {"float greater, equal", T::Float, Mode::Greater, 0.5f, 0, 0.5f, false},
      {"float less, below", T::Float, Mode::Less, 0.1f, 1, 0.05f, true},
      {"float less, equal", T::Float, Mode::Less, 0.1f, 1, 0.1f, false},
      {"int equals", T::Int, Mode::Equals, 3, 0, 3, true},
      {"int equals, other", T::Int, Mode::Equals, 3, 0, 2, false},
      {"int not equal", T::Int, Mode::NotEqual, 3, 3, 2, true},
      {"int greater", T::Int, Mode::Greater, 3, 0, 4, true},
      {"int less", T::Int, Mode::Less, 3, 5, 2, true},
      {"bool if, true", T::Bool, Mode::If, 0, 0, 1, true},
      {"bool if, false", T::Bool, Mode::If, 0, 0, 0, false},
      {"bool if not, false", T::Bool, Mode::IfNot, 0, 1, 0, true},
      {"trigger if, set", T::Trigger, Mode::If, 0, 0, 1, true},
      {"trigger if, unset", T::Trigger, Mode::If, 0, 0, 0, false},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.label);
    // State and parameter names must be unique within a controller, so each row needs its own to
    // reuse A, B and p.
    controller = std::make_shared<AnimatorController>(c.label);
    // The default is passed in float, int and bool form at once, so one line serves every
    // parameter type: a start of 3 becomes 3.0, 3 and true.
    controller->AddParameter({"p", c.type, c.start, static_cast<int>(c.start), c.start != 0});
    controller->AddState({.name = "A", .loop = true});
    controller->AddState({.name = "B", .loop = true});
    ASSERT_TRUE(controller->AddTransition("A", {.destination = "B", .conditions = {{c.mode, "p", c.threshold}}}));
    Animator* a = MakeAnimator();
    Frames(1);
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A")) << "no condition may hold before the value is set";
    switch (c.type) {
      case T::Float: a->SetFloat("p", c.value); break;
      case T::Int: a->SetInteger("p", static_cast<int>(c.value)); break;
      case T::Bool: a->SetBool("p", c.value != 0); break;
      case T::Trigger:
        // SetTrigger takes no value, so the unset row is expressed by making no call.
        if (c.value != 0) a->SetTrigger("p");
        break;
    }
    Frames(1);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, c.fires ? "B" : "A");
  }
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

// Attack leaves by itself after 0.5 s, so a trigger that was not consumed would show up as a
// second Attack soon after the return to Idle.
TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesItAndOnlyThen) {
  controller->AddTrigger("DoAttack");
  controller->AddTrigger("Unused");
  controller->AddState({.name = "Idle", .loop = true});
  controller->AddState({.name = "Attack", .length = 0.5f});
  controller->AddTransition("Idle", {.destination = "Attack", .conditions = {{Mode::If, "DoAttack"}}});
  controller->AddTransition("Attack", {.destination = "Idle", .hasExitTime = true, .exitTime = 1});
  Animator* a = MakeAnimator();

  a->SetTrigger("DoAttack");
  a->SetTrigger("Unused");
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
  // GetBool also reads triggers, which lets the test see whether one is still pending.
  EXPECT_FALSE(a->GetBool("DoAttack")) << "consumed by the transition";
  EXPECT_TRUE(a->GetBool("Unused")) << "a trigger no transition used stays set";

  // Back in Idle after the attack with the trigger gone: no second attack.
  Frames(5);
  // Attack starts at 0 on the first frame, reaches 1.0 four frames later (4 × 0.125 / 0.5) and
  // gives way to Idle. The fifth frame is Idle's first chance to use a leftover trigger.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  Frames(4);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

  // A trigger reset before the animator sees it never fires.
  a->SetTrigger("DoAttack");
  // Set and reset fall between two ticks, so no transition check runs while the trigger is set.
  a->ResetTrigger("DoAttack");
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// Busy has no transition that asks for Go, so the trigger must stay pending across the change of
// state until Ready's transition consumes it.
TEST_F(AnimatorTest, TriggerSetWhileTheStateCannotUseItWaitsForOneThatCan) {
  controller->AddTrigger("Go");
  controller->AddState({.name = "Busy", .length = 0.5f});
  controller->AddState({.name = "Ready", .loop = true});
  controller->AddState({.name = "Gone", .loop = true});
  controller->AddTransition("Busy", {.destination = "Ready", .hasExitTime = true, .exitTime = 1});
  controller->AddTransition("Ready", {.destination = "Gone", .conditions = {{Mode::If, "Go"}}});
  Animator* a = MakeAnimator();
  a->SetTrigger("Go");
  Frames(4);  // Busy ends and hands over to Ready on the fourth frame
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Ready"));
  // Ready was entered in this same frame, yet Go is still set: the layer does not run on from Busy
  // through Ready to Gone within one tick.
  EXPECT_TRUE(a->GetBool("Go"));
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Gone"));
  EXPECT_FALSE(a->GetBool("Go"));
}

// Covers an exit time on a state that plays once and on a looping state whose transition also has
// a condition. In the looping case the exit time applies to the position inside the current pass,
// not to the total normalizedTime.
TEST_F(AnimatorTest, ExitTimes) {
  controller->AddBool("Open");
  controller->AddState({.name = "Once", .length = 1});
  controller->AddState({.name = "Loop", .length = 1, .loop = true});
  controller->AddState({.name = "End", .loop = true});
  controller->AddTransition("Once", {.destination = "Loop", .hasExitTime = true, .exitTime = 0.75f});
  // Looping with an exit time inside the pass, and a condition: both must hold.
  controller->AddTransition("Loop", {.destination = "End", .conditions = {{Mode::If, "Open"}},
                                     .hasExitTime = true, .exitTime = 0.5f});
  Animator* a = MakeAnimator();

  Frames(5);  // 0.625
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Once"));
  Frames(1);  // 0.75: exit time reached
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

  Frames(6);  // Loop at 0.75, past its exit time but the condition is false
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
  Frames(2);  // 1.0: the next pass
  // Open turns true with the second pass just begun. Compared as a total, 1.125 would already be
  // past 0.5 and leave at once; as a position in the pass it is 0.125 and has to wait.
  a->SetBool("Open", true);
  Frames(3);  // 1.125, 1.25, 1.375: condition holds but the pass is before its exit time
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.375f);
  Frames(1);  // 1.5
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("End"));
}

TEST_F(AnimatorTest, LoopingExitTimeIsNotMissedByAFrameThatWrapsPastIt) {
  controller->AddState({.name = "Loop", .length = 1, .loop = true});
  controller->AddState({.name = "End", .loop = true});
  controller->AddTransition("Loop", {.destination = "End", .hasExitTime = true, .exitTime = 0.9f});
  Animator* a = MakeAnimator();
  Frames(3, 0.25f);  // 0.75: before the exit time
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
  Frames(1, 0.25f);  // 1.0: the frame stepped over 0.9 into the next pass
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("End"));
}

// DoHit satisfies both the any-state transition to Hit and Idle's own transition to Walk, so the
// state reached shows which is tried first. The rest compares the default, where a state may be
// entered again from itself, with canTransitionToSelf off.
TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndMayRefuseSelf) {
  controller->AddTrigger("DoHit");
  controller->AddBool("Stunned");
  controller->AddState({.name = "Idle", .loop = true});
  controller->AddState({.name = "Walk", .loop = true});
  controller->AddState({.name = "Hit", .length = 1});
  controller->AddState({.name = "Dazed", .loop = true});
  controller->AddAnyStateTransition({.destination = "Hit", .conditions = {{Mode::If, "DoHit"}}});
  // A bool is not consumed by a transition, so with self-transitions allowed Stunned would restart
  // Dazed on every frame.
  controller->AddAnyStateTransition(
      {.destination = "Dazed", .conditions = {{Mode::If, "Stunned"}}, .canTransitionToSelf = false});
  controller->AddTransition("Idle", {.destination = "Walk", .conditions = {{Mode::If, "DoHit"}}});
  Animator* a = MakeAnimator();

  a->SetTrigger("DoHit");
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Hit")) << "any state wins over the state's own";
  // Two frames bring Hit to 0.25, so the reading of 0 further down proves a restart.
  Frames(2);
  a->SetTrigger("DoHit");  // into itself again, from its start
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Hit"));
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

  a->SetBool("Stunned", true);
  Frames(1);
  ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Dazed"));
  Frames(3);  // the bool still holds, but Dazed does not restart itself
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 3 * kFrame);
}

// normalizedTime is the time played divided by the state's length, with completed passes in its
// integer part. The state's speed, its speed parameter and the animator's speed multiply.
TEST_F(AnimatorTest, NormalisedTimeCountsPassesAndRunsPastOneWhenNotLooping) {
  controller->AddFloat("Rate", 1);
  controller->AddState({.name = "Fall", .length = 0.5f});
  controller->AddState({.name = "Spin", .length = 2, .loop = true, .speed = 2, .speedParameter = "Rate"});
  Animator* a = MakeAnimator();
  Frames(12);  // 1.5 s of a 0.5 s state
  AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  // 1.5 / 0.5 = 3. Fall has no transition out, so its time keeps growing instead of stopping at 1.
  EXPECT_EQ(info.normalizedTime, 3.0f);
  EXPECT_FALSE(info.loop);
  EXPECT_EQ(info.length, 0.5f);

  a->Play("Spin", 0, 0);
  a->SetFloat("Rate", 0.5f);  // speed 2 × 0.5 over a 2 s state: a pass takes 2 s
  a->speed = 2;               // and the animator doubles it: 1 s
  Frames(10);
  // Ten frames are 1.25 s. At a speed of 2 × 0.5 × 2 = 2 they play 2.5 s of a 2 s state, which
  // gives 1.25.
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f);
  a->speed = -1;  // reads as 0
  Frames(2);
  // Running backwards at -1 would have lowered this by 0.125 to 1.125.
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f);
}

// --- layers ----------------------------------------------------------------------------------

TEST_F(AnimatorTest, LayerWeightsDefaultClampAndBaseLayerStaysWhole) {
  controller->AddState({.name = "Base", .loop = true});
  // Layer 0 exists from the start, so the first added layer gets index 1. That index has to be
  // passed to AddState, which otherwise adds to the base layer.
  const int upper = controller->AddLayer("UpperBody", 0.25f);
  ASSERT_EQ(upper, 1);
  controller->AddState({.name = "Carry", .loop = true}, upper);
  Animator* a = MakeAnimator();
  EXPECT_EQ(a->layerCount(), 2);
  EXPECT_EQ(a->GetLayerIndex("UpperBody"), 1);
  EXPECT_EQ(a->GetLayerName(1), "UpperBody");
  EXPECT_EQ(a->GetLayerWeight(1), 0.25f);
  a->SetLayerWeight(1, 3);
  // Weights are clamped to the range 0 to 1 when written: 3 reads back as 1, and -2 as 0.
  EXPECT_EQ(a->GetLayerWeight(1), 1.0f);
  a->SetLayerWeight(1, -2);
  EXPECT_EQ(a->GetLayerWeight(1), 0.0f);
  a->SetLayerWeight(0, 0.1f);
  // The base layer's weight is fixed at 1, so the write of 0.1 has no effect.
  EXPECT_EQ(a->GetLayerWeight(0), 1.0f);
  // Both layers run their own state whatever their weight.
  Frames(2);
  // Layer 1 still has weight 0 from the write of -2, yet its state has advanced by two frames.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Carry"));
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 2 * kFrame);
}

// --- playing by name -------------------------------------------------------------------------

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndKeepsAPlayingStateByDefault) {
  // Idle is added first and is therefore the state the layer starts in, so Play has a real switch
  // to make.
  controller->AddState({.name = "Idle", .loop = true});
  controller->AddState({.name = "Walk", .length = 1, .loop = true});
  const int upper = controller->AddLayer("UpperBody", 1);
  controller->AddState({.name = "Empty", .loop = true}, upper);
  controller->AddState({.name = "Fire", .length = 0.5f}, upper);
  Animator* a = MakeAnimator();

  a->Play("Walk");
  // No frame has run since Play, so the switch happened inside the call.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  Frames(2);
  a->Play("Walk");  // already playing: carries on
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  // An explicit start time makes Play jump even though Walk is already playing.
  a->Play("Walk", 0, 0.5f);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

  a->Play("Fire");  // layer -1 finds it on layer 1
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Fire"));
  Frames(1);
  a->Play("Fire", 1, 0);  // from its start again
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.0f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
}

// With a duration, the destination becomes the current state on the frame the transition fires,
// and the source can be read through the transition info until the fade ends.
TEST_F(AnimatorTest, TransitionDurationReportsTheDestinationAtOnceAndFadesTheSourceUnderneath) {
  controller->AddTrigger("Go");
  controller->AddState({.name = "A", .loop = true});
  controller->AddState({.name = "B", .loop = true});
  controller->AddTransition("A", {.destination = "B", .conditions = {{Mode::If, "Go"}}, .duration = 0.25f});
  Animator* a = MakeAnimator();
  Frames(2);
  a->SetTrigger("Go");
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
  ASSERT_TRUE(a->IsInTransition(0));
  AnimatorTransitionInfo fade = a->GetAnimatorTransitionInfo(0);
  EXPECT_TRUE(fade.from.IsName("A"));
  // A advanced in this frame before the transition was taken, so it reads 3 × 0.125 = 0.375 while
  // the fade itself starts from 0.
  EXPECT_EQ(fade.from.normalizedTime, 3 * kFrame);
  EXPECT_EQ(fade.normalizedTime, 0.0f);
  Frames(1);
  fade = a->GetAnimatorTransitionInfo(0);
  // One frame of 0.125 is half of the 0.25 duration; the next one completes the fade.
  EXPECT_EQ(fade.normalizedTime, 0.5f);
  EXPECT_EQ(fade.from.normalizedTime, 4 * kFrame) << "the source keeps playing while it fades";
  Frames(1);
  EXPECT_FALSE(a->IsInTransition(0));
}

// Both controllers declare MoveForward, so a value kept by name would read 1 after the swap. The
// new controller's default of 0.5 must win instead.
TEST_F(AnimatorTest, ReplacingTheControllerStartsOverInTheNewDefaults) {
  controller->AddFloat("MoveForward");
  controller->AddState({.name = "Idle", .loop = true});
  controller->AddState({.name = "Run", .loop = true});
  Animator* a = MakeAnimator();
  a->Play("Run");
  a->SetFloat("MoveForward", 1);
  Frames(2);

  auto other = std::make_shared<AnimatorController>("Other");
  other->AddFloat("MoveForward", 0.5f);
  other->AddState({.name = "Walk", .loop = true});
  other->AddState({.name = "Stand", .loop = true});
  // Walk was added first and would otherwise be the default, so this shows that the explicit
  // choice decides where a newly bound animator starts.
  other->SetDefaultState("Stand");
  const int upper = other->AddLayer("UpperBody", 0.5f);
  other->AddState({.name = "Carry", .loop = true}, upper);
  a->SetRuntimeAnimatorController(other);
  // No frame runs before these checks: binding alone puts the new state, parameters and weights in
  // place.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Stand"));
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_EQ(a->GetFloat("MoveForward"), 0.5f);
  EXPECT_EQ(a->GetLayerWeight(1), 0.5f);
  EXPECT_EQ(a->runtimeAnimatorController(), other);

  a->SetRuntimeAnimatorController(nullptr);
  EXPECT_EQ(a->layerCount(), 0);
  Frames(1);  // nothing to play, nothing breaks
}

// --- enabled and active ----------------------------------------------------------------------

TEST_F(AnimatorTest, DisabledAnimatorHoldsStateAndParametersAndDoesNotAdvance) {
  // Disabling the component freezes playback but keeps what the animator holds, and parameter
  // writes are still stored. Deactivating the whole game object behaves differently and is tested
  // separately.
  controller->AddTrigger("Go");
  controller->AddBool("HandUp");
  // Beat lies one frame after the 0.375 at which the animator is disabled, so a single stray
  // advance would raise the count.
  controller->AddState({.name = "A", .loop = true, .events = {{0.5f, "Beat"}}});
  controller->AddState({.name = "B", .loop = true});
  controller->AddTransition("A", {.destination = "B", .conditions = {{Mode::If, "Go"}}});
  Animator* a = MakeAnimator();
  int beats = 0;
  a->AddEventHandler(a, "Beat", [&] { ++beats; });
  Frames(3);  // 0.375
  a->SetEnabled(false);
  a->SetBool("HandUp", true);
  a->SetTrigger("Go");  // stored, but nothing happens while disabled
  Frames(8);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);
  EXPECT_EQ(beats, 0);
  a->Advance(1);  // a direct call on a disabled animator does nothing either
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);

  a->SetEnabled(true);
  // The trigger stored while disabled is still pending and takes the transition on the first
  // enabled frame.
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
  EXPECT_TRUE(a->GetBool("HandUp"));
}

// Both animators share a controller and go through identical steps; they differ in
// keepAnimatorStateOnDisable alone.
TEST_F(AnimatorTest, DeactivatingTheObjectResetsUnlessAskedToKeepState) {
  controller->AddBool("IsMove");
  controller->AddState({.name = "Idle", .loop = true});
  controller->AddState({.name = "Walk", .loop = true});
  Animator* reset = MakeAnimator("reset");
  Animator* kept = MakeAnimator("kept");
  kept->keepAnimatorStateOnDisable = true;
  for (Animator* a : {reset, kept}) {
    a->SetBool("IsMove", true);
    a->Play("Walk");
  }
  Frames(2);
  for (Animator* a : {reset, kept}) {
    // No tick runs between these calls or before the checks, so the reset comes from the
    // activation change itself.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
  }
  EXPECT_TRUE(reset->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_FALSE(reset->GetBool("IsMove"));
  EXPECT_TRUE(kept->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  EXPECT_TRUE(kept->GetBool("IsMove"));
  EXPECT_EQ(kept->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

// A time scale of 0 stops scaled time completely, so one animator stays at 0 while the other
// collects 2 × 0.125 of unscaled time.
TEST_F(AnimatorTest, UpdateModeChoosesScaledOrUnscaledTime) {
  controller->AddState({.name = "A", .loop = true});
  Animator* scaled = MakeAnimator("scaled");
  Animator* unscaled = MakeAnimator("unscaled");
  unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
  Time::SetTimeScale(0);
  Frames(2);
  EXPECT_EQ(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_EQ(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  // The scale is set through Time and not through the fixture, so the test puts it back itself for
  // whatever runs next.
  Time::SetTimeScale(1);
}

// --- bad input -------------------------------------------------------------------------------

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceEachAndIgnored) {
  // Each wrong name is used six times, in three rounds by two animators, and may still log one
  // line, so a mistake repeated every frame does not flood the log.
  controller->AddFloat("MoveForward");
  controller->AddBool("HandUp");
  controller->AddState({.name = "Idle", .loop = true});
  Animator* a = MakeAnimator();
  Animator* b = MakeAnimator("guard");  // shares the controller, so shares the warnings
  for (int i = 0; i < 3; ++i) {
    for (Animator* x : {a, b}) {
      x->SetFloat("MoveForwrd", 1);
      x->SetTrigger("DoAttak");
      x->Play("Atack");
      x->SetLayerWeight(4, 1);
      x->SetFloat("HandUp", 1);  // a bool asked for as a float
    }
  }
  // Reading an unknown name gives 0 and adds no second line, as the count below includes this
  // call.
  EXPECT_EQ(a->GetFloat("MoveForwrd"), 0.0f);
  EXPECT_EQ(log.CountContaining("'MoveForwrd'"), 1u);
  EXPECT_EQ(log.CountContaining("'DoAttak'"), 1u);
  EXPECT_EQ(log.CountContaining("'Atack'"), 1u);
  EXPECT_EQ(log.CountContaining("layer 4"), 1u);
  EXPECT_EQ(log.CountContaining("'HandUp'"), 1u);
  // The float write to a bool parameter was dropped, not converted to true.
  EXPECT_FALSE(a->GetBool("HandUp"));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(7).name, "");

  // NaN values are refused as values, not as names.
  a->SetFloat("MoveForward", std::numeric_limits<float>::quiet_NaN());
  // The refused write leaves the previous value, here the default 0.
  EXPECT_EQ(a->GetFloat("MoveForward"), 0.0f);
}

// Without a controller each call is accepted and queries give neutral values. Setters, queries and
// a tick share one message, unlike the per-name messages for unknown names.
TEST_F(AnimatorTest, AnimatorWithoutControllerLogsOnceAndAnswersEmpty) {
  auto* a = GameObject::Create("bare")->AddComponent<Animator>();
  a->SetFloat("MoveForward", 1);
  a->Play("Idle");
  a->SetLayerWeight(1, 1);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "");
  EXPECT_EQ(a->GetLayerWeight(1), 0.0f);
  Frames(1);
  EXPECT_EQ(log.CountContaining("no controller"), 1u);
}

// A refused definition returns false, or -1 for a layer, and logs one error, so the total at the
// end has to grow with each refusal added here.
TEST_F(AnimatorTest, ControllerRefusesDefinitionsItCannotResolve) {
  EXPECT_TRUE(controller->AddFloat("Speed"));
  EXPECT_FALSE(controller->AddBool("Speed")) << "name taken";
  EXPECT_TRUE(controller->AddState({.name = "Idle", .length = 0}));
  EXPECT_EQ(controller->layers()[0].states[0].definition.length, 1.0f) << "no length reads as 1 s";
  EXPECT_FALSE(controller->AddState({.name = "Idle"})) << "name taken on the layer";
  EXPECT_FALSE(controller->AddState({.name = "Nowhere"}, 3));
  // The exit time makes the transition valid in itself, which leaves the unknown state name as the
  // reason to refuse it.
  EXPECT_FALSE(controller->AddTransition("Idle", {.destination = "Missing", .hasExitTime = true}));
  EXPECT_FALSE(controller->AddTransition("Missing", {.destination = "Idle", .hasExitTime = true}));
  EXPECT_FALSE(controller->AddTransition("Idle", {.destination = "Idle"})) << "would fire every frame";
  EXPECT_FALSE(controller->AddTransition("Idle", {.destination = "Idle", .conditions = {{Mode::If, "Speed"}}}))
      << "If on a float";
  EXPECT_FALSE(controller->AddTransition("Idle", {.destination = "Idle", .conditions = {{Mode::Greater, "Nope"}}}));
  EXPECT_EQ(controller->AddLayer("Base Layer"), -1);
  // Nine calls above are refused. The zero length costs a warning instead, since that state is
  // kept with a corrected length.
  EXPECT_EQ(log.Count(LogLevel::Error), 9u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// Binding early must not fix the animator to what the controller held at that moment: states and
// parameters added later are picked up, defaults included.
TEST_F(AnimatorTest, AnimatorsCatchUpWithAControllerBuiltAfterThemBinding) {
  Animator* a = MakeAnimator();  // bound to an empty controller
  controller->AddFloat("Speed", 2);
  controller->AddState({.name = "Idle", .loop = true});
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_EQ(a->GetFloat("Speed"), 2.0f);
  a->SetFloat("Speed", 3);
  EXPECT_EQ(a->GetFloat("Speed"), 3.0f);
}

}  // namespace
}  // namespace rr
