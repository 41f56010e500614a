/*
 * Checks how a guard moves between patrol, chase and attack: what it notices, how long it holds a
 * state, when it gives up, and how it copes with pauses, lost targets and absent parts. The usual
 * test makes a guard, calls Begin, takes its speed away with Freeze so that distances stay as
 * placed, and steps frames. Many tests write currentState and targetPlayer directly, which goes
 * round the state lock and lets a single frame show what one state does. Those that depend on
 * walking leave the guard its speed.
 */
#include "game/raid/guards/base_guard_controller.h"

#include <gtest/gtest.h>

#include "tests/game/raid/fight_fixture.h"

namespace rr::testing {
namespace {

class GuardTest : public FightFixture {
 protected:
  // A guard that stays where it is put: its agent has no speed.
  BaseGuardController* StandingGuard(const Vector3& at = {0, 0, 0}) {
    BaseGuardController* g = MakeBaseGuard("Guard", at);
    return g;
  }
  // Without speed the guard still thinks, turns and swings, but keeps its place. The tests call
  // this after Begin; a guard that has only come from StandingGuard can walk.
  static void Freeze(BaseGuardController& g) { g.agent->speed = 0; }
  // The player placed d metres ahead of the guard, level with it.
  void PlaceAhead(PlayerCharacterController& p, const BaseGuardController& g, float d) {
    // Ahead is the world's +z and not the guard's own forward, so it fits only a guard that has
    // not been turned yet.
    p.transform()->SetPosition(g.transform()->position() + Vector3(0, 0, d));
  }
};

TEST_F(GuardTest, TheStateLockHoldsAFrequentStateForASecondExceptForTheLockedOne) {
  BaseGuardController* guard = StandingGuard();
  Begin(false);
  ASSERT_EQ(guard->currentState, State::Patrol);

  guard->TrySetState(State::Chase);
  EXPECT_EQ(guard->currentState, State::Chase);
  // No frame is stepped in this test, so the timer stays at its full second and each later call
  // meets the same lock on Chase.
  EXPECT_FLOAT_EQ(guard->StateLockTimer(), 1);
  guard->TrySetState(State::Attack);  // refused while Chase holds
  EXPECT_EQ(guard->currentState, State::Chase);
  guard->TrySetState(State::ReturnToBase);  // not a frequent state: at once, the lock untouched
  EXPECT_EQ(guard->currentState, State::ReturnToBase);
  // Patrol is a frequent state and therefore refused, although the guard has already left Chase:
  // the lock belongs to the state that set it, not to the current one.
  guard->TrySetState(State::Patrol);
  EXPECT_EQ(guard->currentState, State::ReturnToBase);
  guard->TrySetState(State::Chase);  // the locked state itself gets through
  EXPECT_EQ(guard->currentState, State::Chase);
}

TEST_F(GuardTest, ADetectionThatWouldStrikeWaitsOutTheChaseLock) {
  // At 6 m the player is within the sight of 10 m but out of reach of a blow, so the first
  // detection leads to Chase.
  PlayerCharacterController* player = MakeFighter({0, 0, 6});
  BaseGuardController* guard = StandingGuard();
  Begin();
  Freeze(*guard);
  Frames(1);
  ASSERT_EQ(guard->currentState, State::Chase);
  EXPECT_EQ(guard->targetPlayer.get(), player->transform());

  PlaceAhead(*player, *guard, 1.0f);
  const float t = Until([&] { return guard->currentState == State::Attack; }, 2);
  // At 1 m the guard would strike at once, but the lock set on entering Chase has to run out
  // first, which takes its full second.
  EXPECT_NEAR(t, 1.0f, 2 * kFrame);
}

TEST_F(GuardTest, InAttackTheDeadBandsOnlyTurnTheGuard) {
  struct Case {
    float distance;
    State state;
    bool swinging;
  };
  // attackRange 1.5, the band 2, visionRange 10.
  const Case cases[] = {
      {1.0f, State::Attack, true},   {1.5f, State::Attack, true},  {3.5f, State::Attack, false},
      {3.6f, State::Chase, false},   {11.0f, State::Attack, false}, {11.99f, State::Attack, false},
      {12.0f, State::Patrol, false},
  };
  // The first band runs from 1.5 to 1.5 + 2 = 3.5, the limit included: 3.5 only turns the guard
  // and 3.6 sends it chasing. The second runs from 10 to 10 + 2 = 12, the limit excluded: 11.99
  // still holds Attack, and 12.0 gives up for Patrol.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    // Made 30 m away, out of sight, so that nothing is noticed before the test sets distance,
    // target and state itself.
    PlayerCharacterController* player = MakeFighter({0, 0, 30});
    BaseGuardController* guard = StandingGuard();
    Begin();
    Freeze(*guard);
    PlaceAhead(*player, *guard, c.distance);
    // Turned a quarter away after the player was placed. The target lies at yaw 0, so any turn
    // towards it brings the angle below 90.
    guard->transform()->SetRotation(Euler(0, 90, 0));
    guard->targetPlayer = player->transform();
    guard->currentState = State::Attack;
    Frames(1);
    EXPECT_EQ(guard->currentState, c.state);
    EXPECT_EQ(guard->IsAttacking(), c.swinging);
    if (c.state == State::Attack) {  // turned a little towards the target
      EXPECT_LT(guard->transform()->eulerAngles().y, 90);
    }
    // Both have to be gone before the next case, and the frame lets the destruction take effect; a
    // player left over could be noticed in place of the new one.
    Destroy(player->gameObject());
    Destroy(guard->gameObject());
    Frames(1);
  }
}

TEST_F(GuardTest, ASwingEndsAtTheAttackStatesEndOrAfterOnePointEightSeconds) {
  // A controller without AttackBlend, so the guard cannot tell from the animation that the swing
  // is over and must rely on its time limit.
  auto plain = std::make_shared<AnimatorController>("NoSwing");
  for (const char* f : {"MoveSide", "MoveForward", "MovementSpeed", "AttackType"}) plain->AddFloat(f);
  plain->AddTrigger("DoAttack");
  struct Case {
    const char* what;
    AnimatorControllerPtr controller;
    float swingSeconds;
  };
  // The first swing should end after 0.85 * 0.8 = 0.68 s, long before the limit of 1.8 s that ends
  // the second.
  const Case cases[] = {{"AttackBlend reaches 0.85", FightAnimator(), 0.85f * 0.8f}, {"no AttackBlend", plain, 1.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BaseGuardController* guard = StandingGuard();
    guard->anim->SetRuntimeAnimatorController(c.controller);
    Begin();
    Freeze(*guard);
    // A post to swing at: the blow lands on nothing, so nothing moves.
    GameObject* post = GameObject::Create("Post");
    post->transform()->SetPosition(guard->transform()->position() + Vector3(0, 0, 1));
    guard->targetPlayer = post->transform();
    guard->currentState = State::Attack;
    Frames(1);
    ASSERT_TRUE(guard->IsAttacking());
    // The swing has already run for one frame when the count starts, which the tolerance of two
    // frames takes in.
    EXPECT_NEAR(Until([&] { return !guard->IsAttacking(); }, 3), c.swingSeconds, 2 * kFrame);
    Destroy(post);
    Destroy(guard->gameObject());
    Frames(1);
  }
}

TEST_F(GuardTest, AGuardNoticesChasesAndStrikesTheNearestPlayerAtTheBlow) {
  PlayerCharacterController* player = MakeFighter({0, 0, 7});
  BaseGuardController* guard = StandingGuard();
  Begin();
  Frames(1);
  EXPECT_EQ(guard->currentState, State::Chase);
  // The chase sets the agent's stopping distance to the attack range in the frame after the player
  // is noticed.
  Frames(1);
  EXPECT_FLOAT_EQ(guard->agent->stoppingDistance, 1.5f);

  // This guard is not frozen: from 7 m it has to walk about 5.5 m to come within its range of 1.5
  // before the blow can land.
  const float t = Until([&] { return player->currentState == State::Knockback; }, 6);
  EXPECT_LT(t, 6);
  EXPECT_EQ(guard->currentState, State::Attack);
  EXPECT_TRUE(guard->CurrentWeapon->HasHit());
  EXPECT_FLOAT_EQ(guard->anim->GetFloat("AttackType"), 1.0f);  // a wrench
  // HasHit stays set after a blow, so the check has to wait just beyond the re-arming time.
  Seconds(0.85f);
  EXPECT_FALSE(guard->CurrentWeapon->HasHit());  // re-armed 0.8 s after the blow
}

TEST_F(GuardTest, ACharacterWaitingAtItsUnlockPointIsNotNoticed) {
  PlayerCharacterController* waiting = MakeFighter({0, 0, 3});
  PlayerCharacterController* current = MakeFighter({0, 0, 8});
  BaseGuardController* guard = StandingGuard();
  Begin();
  Freeze(*guard);
  // Only the controller is switched off; the character still stands there at 3 m as the nearest
  // one. Being passed over therefore comes from the disabled component and not from distance.
  waiting->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(guard->targetPlayer.get(), current->transform());  // the farther one, but in play
}

TEST_F(GuardTest, APlayerHidingInItsLockedBaseIsNeitherSeenNorChasedUpClose) {
  PlayerCharacterController* player = MakeFighter({0, 0, 6});
  // The base is placed right on the player, so it counts as inside without having to walk in.
  HomeBaseZone* home = MakeBase("PlayerBase", player, 2, {}, {0, 0, 6});
  MakeCycle(home, {});
  BaseGuardController* guard = StandingGuard();
  Begin();
  Freeze(*guard);
  home->IsBaseLocked = true;
  // The frames let the base register the player; without PlayerInBase the guard would have no
  // reason to ignore a player at 6 m.
  Frames(3);
  ASSERT_TRUE(player->PlayerInBase);
  EXPECT_EQ(guard->currentState, State::Patrol);
  EXPECT_EQ(guard->targetPlayer.get(), nullptr);

  // Already after it: at 6 m, more than half of 10, the chase goes on; at 4 m it ends.
  guard->targetPlayer = player->transform();
  guard->currentState = State::Chase;
  Frames(1);
  EXPECT_EQ(guard->currentState, State::Chase);
  // The guard is moved and not the player, who must stay inside its base. The distance becomes 6 -
  // 2 = 4 m, under half the sight of 10.
  guard->transform()->SetPosition({0, 0, 2});
  Frames(1);
  EXPECT_EQ(guard->currentState, State::Patrol);
  EXPECT_EQ(guard->targetPlayer.get(), nullptr);
}

TEST_F(GuardTest, AnIntruderInTheGuardsBaseKeepsTheChaseBeyondSight) {
  for (bool intruder : {false, true}) {
    SCOPED_TRACE(intruder);
    // 15 m is beyond the sight of 10 and also beyond the 12 at which an attack is given up.
    PlayerCharacterController* player = MakeFighter({0, 0, 15});
    BaseGuardController* guard = StandingGuard();
    HomeBaseZone* home = MakeBase("GuardBase", guard, 1, {}, {20, 0, 0});
    Begin();
    Freeze(*guard);
    // Set by hand, with the player nowhere near the guard's base, so the flag is the only
    // difference between the two runs.
    home->hasIntruderInside = intruder;
    guard->targetPlayer = player->transform();
    guard->currentState = State::Chase;
    Frames(1);
    EXPECT_EQ(guard->currentState, intruder ? State::Chase : State::Patrol);
    // Given up, it heads for a patrol point (its own spot, without an area), not for the target.
    if (!intruder) {
      // The guard's own spot is 15 m from the player, so a destination more than 10 m away cannot
      // be the target's position.
      EXPECT_GT(Distance(guard->agent->destination(), player->transform()->position()), 10);
    }
    // The three pointers differ in type, and the braced list needs a common one to deduce from,
    // hence the casts.
    for (Component* c : {static_cast<Component*>(player), static_cast<Component*>(guard), static_cast<Component*>(home)})
      Destroy(c->gameObject());
    Frames(1);
  }
}

TEST_F(GuardTest, AStuckGuardCountsAsArrivedAndPicksANewPointAfterItsWait) {
  BaseGuardController* guard = StandingGuard();
  guard->patrolArea = MakePatrolArea({0, 1, 0}, {16, 2, 16});
  // So small that the guard cannot arrive by distance; only being stuck can end this leg.
  guard->patrolArriveDistance = 0.01f;
  Begin();
  Freeze(*guard);
  Frames(2);
  Vector3 first = guard->agent->destination();
  ASSERT_GT(guard->agent->remainingDistance(), 0.01f);  // far from its point, yet not moving
  guard->targetPlayer = guard->transform();             // cleared with every new point
  // The wait is 1 s: at 0.9 s the old point must still stand, and the new one is due about 0.1 s
  // later.
  Seconds(0.9f);
  EXPECT_EQ(guard->agent->destination(), first);
  const float t = Until([&] { return !(guard->agent->destination() == first); }, 1);
  EXPECT_NEAR(t, 0.1f, 3 * kFrame);
  EXPECT_EQ(guard->targetPlayer.get(), nullptr);
  const Vector3 d = guard->agent->destination();
  // The area is 16 m wide around the origin, so points lie within 8 m on either axis; the 0.01 is
  // slack for rounding.
  EXPECT_LE(std::abs(d.x), 8.01f);
  EXPECT_LE(std::abs(d.z), 8.01f);
}

TEST_F(GuardTest, APatrolPointCutOffFromTheGuardStillCountsOnceTheGuardGetsAsNearAsItCan) {
  // A walled pen with the whole patrol area inside it; the guard stands outside.
  for (const auto& [center, size] : {std::pair{Vector3(20, 1, 16), Vector3(6, 2, 0.3f)}, {Vector3(20, 1, 24), Vector3(6, 2, 0.3f)},
                                     {Vector3(17, 1, 20), Vector3(0.3f, 2, 8)}, {Vector3(23, 1, 20), Vector3(0.3f, 2, 8)}}) {
    World::BuildScope scope(world);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(center);
    wall->AddComponent<BoxCollider>()->SetSize(size);
  }
  BaseGuardController* guard = StandingGuard({19, 0, 13});
  // The walls stand at x 17 and 23 and at z 16 and 24. The area spans x 18 to 22 and z 17 to 23,
  // so no point in it can be reached from outside, where the guard stands at z 13.
  guard->patrolArea = MakePatrolArea({20, 1, 20}, {4, 2, 6});
  Begin();
  Frames(2);
  // Makes sure the pen really is closed: a partial path ends as near to the point as the agent can
  // get. With a complete path the test would show nothing.
  ASSERT_EQ(guard->agent->pathStatus(), NavMeshPathStatus::PathPartial);
  int picks = 0;
  Vector3 last = guard->agent->destination();
  for (int i = 0; i < 4 * 60; ++i) {
    Frames(1);
    // A changed destination means that the guard has finished with the last point. The comma
    // updates last in the same step, so each new point is counted once.
    if (!(guard->agent->destination() == last)) ++picks, last = guard->agent->destination();
  }
  EXPECT_GE(picks, 1);
}

TEST_F(GuardTest, APauseHaltsTheGuardAndTheResumeCarriesOnAlongItsPath) {
  BaseGuardController* guard = StandingGuard();
  // The area covers x 9 to 11, straight along +x from the guard, which is why progress can be read
  // from x alone at the end.
  guard->patrolArea = MakePatrolArea({10, 1, 0}, {2, 2, 2});
  Begin();
  Frames(10);
  // The guard has to be walking before the pause, or its standing still during the pause would
  // prove nothing.
  ASSERT_GT(SqrMagnitude(guard->agent->velocity()), 1);
  const Vector3 destination = guard->agent->destination();

  ui->SetGameState(GameState::Paused);
  Frames(30);
  EXPECT_TRUE(guard->agent->isStopped);
  EXPECT_FALSE(guard->anim->enabled());
  EXPECT_FLOAT_EQ(guard->anim->GetFloat("MovementSpeed"), 0);
  EXPECT_LT(SqrMagnitude(guard->agent->velocity()), 0.01f);
  const Vector3 pausedAt = guard->transform()->position();

  ui->SetGameState(GameState::Playing);
  Frames(40);
  EXPECT_FALSE(guard->agent->isStopped);
  EXPECT_TRUE(guard->anim->enabled());
  // The same destination as before: the resume continues the old leg and does not pick a new
  // point.
  EXPECT_EQ(guard->agent->destination(), destination);
  EXPECT_GT(guard->transform()->position().x, pausedAt.x + 0.5f);
}

TEST_F(GuardTest, ATargetDestroyedMidChaseSendsTheGuardBackOnPatrol) {
  PlayerCharacterController* player = MakeFighter({0, 0, 6});
  BaseGuardController* guard = StandingGuard();
  Begin();
  Frames(2);
  ASSERT_EQ(guard->currentState, State::Chase);
  // The whole object goes, so the guard's reference turns null by itself; nobody tells the guard
  // that its target has left.
  Destroy(player->gameObject());
  Frames(2);
  EXPECT_EQ(guard->currentState, State::Patrol);
  EXPECT_EQ(guard->targetPlayer.get(), nullptr);
}

// The swing's last step waits half a second and goes back to Attack; an intruder that leaves
// the base meanwhile takes the target away. Attack without a target does nothing, so the guard
// once stood there for the rest of the run: it goes back on patrol, as a chase without a
// target does.
TEST_F(GuardTest, ATargetLostWhileTheNextSwingWaitsSendsTheGuardBackOnPatrol) {
  BaseGuardController* guard = StandingGuard();
  Begin();
  Freeze(*guard);
  GameObject* post = GameObject::Create("Post");
  post->transform()->SetPosition(guard->transform()->position() + Vector3(0, 0, 1));
  guard->targetPlayer = post->transform();
  guard->currentState = State::Attack;
  Frames(1);
  ASSERT_TRUE(guard->IsAttacking());
  ASSERT_LT(Until([&] { return !guard->IsAttacking(); }, 3), 3);
  guard->OnIntruderExit(*post->transform());  // inside the half-second wait
  ASSERT_EQ(guard->currentState, State::Patrol);
  // Longer than the half-second wait, so the pending step has had its turn and must not have
  // brought Attack back.
  Seconds(1);
  EXPECT_EQ(guard->currentState, State::Patrol);
  EXPECT_EQ(guard->targetPlayer.get(), nullptr);
}

TEST_F(GuardTest, AGuardMissingItsPartsDoesWhatItCanWithoutFailing) {
  enum Missing { Agent, Animator, Weapon, Everything };
  for (Missing m : {Agent, Animator, Weapon, Everything}) {
    SCOPED_TRACE(m);
    PlayerCharacterController* player = MakeFighter({0, 0, 1});
    BaseGuardController* guard = StandingGuard();
    // The parts are taken away before Begin, so the guard's start has to manage without them as
    // well as its later frames.
    if (m == Agent || m == Everything) Destroy(guard->GetComponent<NavMeshAgent>());
    if (m == Animator || m == Everything) guard->anim.reset();
    if (m == Weapon || m == Everything) guard->CurrentWeapon.reset();
    if (m == Everything) guard->carryPoint.reset();
    Begin();
    // Each state is forced in turn with a target 1 m away, near enough for the attack code to run
    // too.
    for (State s : {State::Patrol, State::Chase, State::Attack, State::Steal, State::ReturnToBase}) {
      guard->currentState = s;
      guard->targetPlayer = player->transform();
      Frames(5);
    }
    // Called directly, because without an animator no animation event would bring the blow about.
    guard->PerformAttack();
    guard->TakeHit(AttackType::Bat, Vec3::zero, Vec3::right);
    // Outlasts the 1 s slide and the 2 s of lying, so the knockback has to end even with nothing
    // left to animate or steer.
    Seconds(3.5f);
    EXPECT_FALSE(guard->IsKnockedBack());
    Destroy(player->gameObject());
    Destroy(guard->gameObject());
    Frames(1);
  }
}

TEST_F(GuardTest, TheRelayWarnsOnceWithoutAGuardAboveIt) {
  AnimationEventRelay* relay = nullptr;
  {
    World::BuildScope scope(world);
    // The model has no parent, so the relay's search upwards cannot find a guard.
    GameObject* model = GameObject::Create("Model");
    model->AddComponent<Animator>()->SetRuntimeAnimatorController(FightAnimator());
    relay = model->AddComponent<AnimationEventRelay>();
  }
  Frames(3);
  relay->PerformAttack();
  // Exactly one: a warning repeated in each frame or on the call would raise the count.
  EXPECT_EQ(log.CountContaining("[AnimationEventRelay] No BaseGuardController found in parent hierarchy."), 1u);
}

TEST_F(GuardTest, DescribesItsStateUnderTheGameNames) {
  BaseGuardController* guard = StandingGuard();
  Begin(false);
  // The names are looked up as text, so renaming a described field fails here even where the code
  // still compiles.
  test::Fields f(*guard);
  for (const char* name : {"waitTime", "visionRange", "attackRange", "carryPoint", "stealRange", "CurrentWeapon",
                           "playerLayer", "currentState", "targetPlayer", "agent", "anim", "carriedItem",
                           "HomeBaseZone", "rb", "isReturning", "isKnockedBack", "isAttacking", "knockbackDir",
                           "knockbackSpeed", "knockbackTimer", "verticalVelocity", "TargetBaseZone", "TargetObject",
                           "patrolArea", "waitTimer", "returnTimeout", "returnTimer", "stateLockTimer",
                           "StateLockDuration", "lastLockedState", "committedToTarget", "startY", "standUpRoutine"})
    EXPECT_TRUE(f.has(name)) << name;
  EXPECT_EQ(f.text("currentState"), "Patrol");
  // The reference has to be the live agent itself, not just an entry of that name.
  EXPECT_EQ(f.reference("agent"), guard->agent.get());
}

}  // namespace
}  // namespace rr::testing
