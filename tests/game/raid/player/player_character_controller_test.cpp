/*
 * Drives the player's states frame by frame in a small physics world: from stick to walk, from hit
 * through knockback to stand-up, and from attack back to idle. SetUp provides ground and a camera,
 * but each test spawns the player itself, so it can first turn the camera or choose place and
 * heading. Time passes through World::Tick, and durations are measured by counting frames. The
 * stick axes are static and shared between tests, so they are zeroed before and after each one.
 */
#include "game/raid/player/player_character_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/foundation/input_system_simulator.h"
#include "tests/game/raid/raid_test_support.h"

namespace rr {
namespace {

using test::Fields;

constexpr float kFrame = 1.0f / 60.0f;

class PlayerTest : public ::testing::Test {
 protected:
  World world;
  GameObject* ground = nullptr;
  GameObject* camera = nullptr;
  GameObject* body = nullptr;
  PlayerCharacterController* player = nullptr;
  Animator* animator = nullptr;
  CharacterController* controller = nullptr;

  void SetUp() override {
    Stick(0, 0);
    ground = test::MakeGround(0);
    camera = GameObject::Create("Main Camera");
    camera->tag = Camera::kMainCameraTag;
    camera->AddComponent<Camera>();
    camera->transform()->SetPositionAndRotation({0, 4, -8}, Euler(20, 0, 0));
  }
  void TearDown() override { Stick(0, 0); }

  static void Stick(float h, float v) {
    InputSystemSimulator::SetAxis("Horizontal", h);
    InputSystemSimulator::SetAxis("Vertical", v);
  }

  void SpawnPlayer(Vector3 position = {0, 0, 0}, float heading = 0) {
    World::BuildScope scope(world);
    body = GameObject::Create("Player");
    body->layer = LayerMask::NameToLayer("Player");
    body->transform()->SetPositionAndRotation(position, Euler(0, heading, 0));
    controller = body->AddComponent<CharacterController>();
    controller->SetRadius(0.35f);
    controller->SetHeight(1.8f);
    // Half the height of 1.8, so the capsule's bottom is at the transform's origin and a position
    // of y = 0 means standing on the ground.
    controller->SetCenter({0, 0.9f, 0});
    animator = body->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(test::CharacterAnimator());
    player = body->AddComponent<PlayerCharacterController>();
    player->MovementSpeed = 6;
    // Only the Ground layer counts as footing. The body is on the Player layer, so the check
    // cannot take the player's own collider for ground.
    player->GroundLayer = LayerMask::GetMask({"Ground"});
    player->controller = controller;
    player->animator = animator;
  }

  void Run(float seconds) {
    // Rounds instead of truncating: 0.1 / kFrame can come out just under 6 in floating point and
    // would lose a frame.
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) world.Tick(kFrame);
  }
  // Seconds until the player is back in Idle (or limit).
  float RunUntilIdle(float limit) {
    // If Idle never comes, the loop ends at the limit and returns about that value, so the
    // caller's comparison fails instead of the test hanging.
    float t = 0;
    while (player->currentState != State::Idle && t < limit) {
      world.Tick(kFrame);
      t += kFrame;
    }
    return t;
  }
  Vector3 Position() const { return body->transform()->position(); }
  float Heading() const { return body->transform()->eulerAngles().y; }
};

TEST_F(PlayerTest, DeflectionDecidesBetweenIdleAndMove) {
  // The blend gets the stick's length. For (0.05, 0.05) that is sqrt(0.005), about 0.0707, even
  // though the player stays idle; (3, -4) has length 5 and is cut to 1.
  struct Case {
    float h, v;
    State state;
    float movementSpeed;
  } cases[] = {
      {0.05f, 0.05f, State::Idle, 0.0707f},  // squared length 0.005 stays put, yet the blend hears it
      {0.0f, 1.0f, State::Move, 1.0f},
      {0.6f, 0.0f, State::Move, 0.6f},
      {3.0f, -4.0f, State::Move, 1.0f},  // out of range: the speed is capped at full deflection
  };
  SpawnPlayer();
  Run(0.1f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stick " << c.h << ", " << c.v);
    Stick(c.h, c.v);
    Run(0.05f);
    EXPECT_EQ(player->currentState, c.state);
    EXPECT_NEAR(animator->GetFloat("MovementSpeed"), c.movementSpeed, 1e-3);
    // The stick is released between cases so that each starts from Idle and a Move cannot be left
    // over from the one before.
    Stick(0, 0);
    Run(0.05f);
    EXPECT_EQ(player->currentState, State::Idle);
  }
}

TEST_F(PlayerTest, WalksAlongTheCameraAtItsSpeedAndFacesTheWay) {
  camera->transform()->SetRotation(Euler(20, 90, 0));  // looking along +x
  SpawnPlayer();
  Run(0.1f);
  Vector3 start = Position();
  Stick(0, 1);
  Run(1.0f);
  Vector3 moved = Position() - start;
  // One second at speed 6 gives 6 units. The camera's 20 degree pitch must not shorten the step:
  // unflattened it would be 6 × cos 20, about 5.64, which falls outside the tolerance.
  EXPECT_NEAR(moved.x, 6.0f, 0.3f);
  EXPECT_NEAR(moved.z, 0.0f, 0.05f);
  EXPECT_NEAR(Heading(), 90.0f, 0.5f);
  EXPECT_TRUE(player->isGrounded);
  // On the ground the body is held down by a small constant pull.
  EXPECT_FLOAT_EQ(Fields(*player).number("verticalVelocity"), -1.0f);
  // Moving along its own forward reads as forward in the blend.
  EXPECT_NEAR(animator->GetFloat("MoveForward"), 1.0f, 1e-3);
  EXPECT_NEAR(animator->GetFloat("MoveSide"), 0.0f, 1e-3);

  Stick(0, 0);
  Run(0.1f);
  EXPECT_EQ(player->currentState, State::Idle);
}

TEST_F(PlayerTest, FootstepsFollowTheWalkingPace) {
  LogCapture quiet;  // the service warns about its missing mixer group
  auto* sfx = GameObject::Create("GameSfxManager")->AddComponent<GameSfxManager>();
  sfx->FootStep = AudioClip::Create("FootStep", std::vector<float>(441, 0.1f));
  SpawnPlayer();
  struct Case {
    float v;
    int steps;
  } cases[] = {
      {1.0f, 10},  // one every 0.3 s of walking
      {0.3f, 0},   // too gentle a push for footsteps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stick " << c.v);
    auto& audio = world.System<AudioSystem>();
    // Drops the records of the previous case, so the count below covers only this walk.
    audio.ClearPlays();
    Stick(0, c.v);
    Run(3.0f);
    Stick(0, 0);
    Run(0.1f);
    int steps = 0;
    for (const AudioPlayRecord& r : audio.plays()) steps += r.clip == "FootStep";
    // At full stick 3.0 / 0.3 makes 10 steps. One either way is allowed, because the first and
    // last step can fall on either side of the measured time.
    EXPECT_NEAR(steps, c.steps, 1);
  }
}

TEST_F(PlayerTest, CameraLookingStraightDownMovesOnlyWithTheRightAxis) {
  camera->transform()->SetRotation(Euler(90, 0, 0));
  SpawnPlayer();
  Run(0.1f);
  Vector3 start = Position();
  // Seen from straight above, the camera's forward has no level part left, so a full push forward
  // gives no direction and the player stays idle.
  Stick(0, 1);
  Run(0.5f);
  EXPECT_EQ(player->currentState, State::Idle);
  EXPECT_NEAR(Distance(Position(), start), 0.0f, 1e-3);

  Stick(1, 0);
  // The camera's right axis is still level and points to +x. Half a second at speed 6 gives about
  // 3 units, less a little at the start.
  Run(0.5f);
  EXPECT_EQ(player->currentState, State::Move);
  EXPECT_GT(Position().x - start.x, 2.5f);
}

TEST_F(PlayerTest, SnapsDownOntoGroundFromAnyHeightButOnlyCountsNearGroundAsGrounded) {
  struct Case {
    // Both bodies are on the ground after one physics step. Only the one that started near it, at
    // 3, counts as grounded in that step; the one from 25 does not.
    float height;
    bool grounded;
  } cases[] = {{3, true}, {25, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "height " << c.height);
    SpawnPlayer({0, c.height, 0});
    world.Tick(0.02f);  // one physics step
    EXPECT_EQ(player->isGrounded, c.grounded);
    EXPECT_LT(Position().y, 0.15f);
    EXPECT_GE(Position().y, -0.01f);
    Destroy(body);
    // Lets the destruction take effect before the next body is spawned at the same place.
    world.Tick(kFrame);
  }
}

TEST_F(PlayerTest, KnockbackSlidesLevelWithoutTurningThenStandsUpAfterAboutTwoAndAHalfSeconds) {
  // A drop of 3 units begins 2 units ahead: the slide stays level over it until the stand-up.
  Destroy(ground);
  world.Tick(kFrame);
  // 52 wide around x = -24 reaches from -50 to 2, and the lower floor, 98 wide around 51, goes on
  // from 2 to 100. The edge is therefore 2 units to the right of the player.
  test::MakeGround(0, {52, 1, 100}, {-24, 0, 0});
  test::MakeGround(-3, {98, 1, 100}, {51, 0, 0});
  // A heading of 30 differs from the slide direction, so a body that turned to face its slide
  // would show up in the heading checks.
  SpawnPlayer({0, 0, 0}, 30);
  Run(0.1f);
  Vector3 start = Position();

  player->TakeHit(AttackType::Bat, start, Vec3::right);
  EXPECT_EQ(player->currentState, State::Knockback);
  EXPECT_TRUE(player->isKnockedBack);
  EXPECT_TRUE(animator->GetBool("DoHit"));
  Stick(0, 1);  // locked out for the whole sequence

  Run(0.5f);
  // Clears the trigger of the first hit, so that finding it set again proves the second hit was
  // played.
  animator->ResetTrigger("DoHit");
  player->TakeHit(AttackType::Bat, start, Vec3::forward);  // ignored for movement
  EXPECT_TRUE(animator->GetBool("DoHit"));                  // but the hit still plays

  // 0.5 + 0.52 = 1.02 seconds, just past the slide of one second. It covered 10 units along x and
  // nothing along z, so the second hit did not redirect it.
  Run(0.52f);
  EXPECT_NEAR(Position().x - start.x, 10.0f, 0.3f);
  EXPECT_NEAR(Position().z - start.z, 0.0f, 0.05f);
  EXPECT_NEAR(Position().y, 0.0f, 0.1f);  // within the controller's skin of the upper ground
  EXPECT_NEAR(Heading(), 30.0f, 0.5f);
  EXPECT_EQ(player->currentState, State::StandUp);
  EXPECT_FALSE(player->isKnockedBack);

  Run(0.3f);  // the stand-up has zeroed the rising speed: now it drops onto the low ground
  EXPECT_NEAR(Position().y, -3.0f, 0.15f);

  // Adds the time already run, 1.02 + 0.3, to what is left of the stand-up. Of the total of about
  // 2.65 seconds, one is the slide and the rest is the stand-up.
  float untilIdle = 1.02f + 0.3f + RunUntilIdle(3);
  EXPECT_NEAR(untilIdle, 2.65f, 0.06f);
  EXPECT_NEAR(Heading(), 30.0f, 0.5f);
  EXPECT_FALSE(player->isStandingUp);

  Vector3 before = Position();
  Run(0.2f);  // the stick, still held, works again
  EXPECT_EQ(player->currentState, State::Move);
  EXPECT_GT(Distance(Position(), before), 0.5f);
}

TEST_F(PlayerTest, AttackEndsAtThreeQuartersOfTheAttackState) {
  SpawnPlayer();
  Run(0.1f);
  player->OnAttackButton();
  EXPECT_EQ(player->currentState, State::Attack);
  EXPECT_TRUE(player->isAttacking);
  EXPECT_FLOAT_EQ(animator->GetFloat("AttackType"), 0.0f);  // no weapon

  Stick(0, 1);  // the stick does not move an attacking character
  Vector3 start = Position();
  // Three quarters of a one-second state plus one frame to enter it is about 0.77 seconds. The
  // stick is held all the while, so the position check shows that an attack roots the player.
  float t = RunUntilIdle(2);
  // The attack state takes a frame to enter and lasts one second in this controller.
  EXPECT_NEAR(t, 0.75f + kFrame, 2 * kFrame);
  EXPECT_FALSE(player->isAttacking);
  EXPECT_FLOAT_EQ(animator->GetFloat("AttackType"), 0.0f);
  EXPECT_NEAR(Distance(Position(), start), 0.0f, 0.05f);
}

TEST_F(PlayerTest, AttackPressIsIgnoredWhileKnockedBackOrStandingUp) {
  SpawnPlayer();
  Run(0.1f);
  player->ApplyKnockback(Vec3::back, 10, 1);
  player->OnAttackButton();
  EXPECT_EQ(player->currentState, State::Knockback);
  // The knockback lasts 1 second, so 1.2 seconds lands inside the stand-up, the second state in
  // which a press must be ignored.
  Run(1.2f);
  ASSERT_EQ(player->currentState, State::StandUp);
  player->OnAttackButton();
  EXPECT_EQ(player->currentState, State::StandUp);
  EXPECT_FALSE(player->isAttacking);
}

TEST_F(PlayerTest, DeactivatedDuringTheStandUpItStillGetsUpOnceActiveAgain) {
  SpawnPlayer();
  Run(0.1f);
  player->ApplyKnockback(Vec3::back, 10, 1);
  // Stops 0.3 seconds into the stand-up, with more than a second of it still to come when the body
  // is deactivated.
  Run(1.3f);
  ASSERT_EQ(player->currentState, State::StandUp);
  body->SetActive(false);  // a restart sets the first character aside for a moment
  world.Tick(kFrame);
  body->SetActive(true);
  // RunUntilIdle returns about 3 if the player never gets up, so a bound of 2 tells a late
  // recovery from none at all.
  EXPECT_LT(RunUntilIdle(3), 2.0f);
  Stick(1, 0);
  Run(0.1f);
  EXPECT_EQ(player->currentState, State::Move);
}

TEST_F(PlayerTest, KeepsOnlyItsHeadingAfterTheFrame) {
  SpawnPlayer();
  Run(0.1f);
  // Pitch 25 and roll -15 must be gone after one frame while the heading of 70 stays, which keeps
  // the character upright whatever tilted it.
  body->transform()->SetRotation(Euler(25, 70, -15));
  world.Tick(kFrame);
  Vector3 e = body->transform()->eulerAngles();
  EXPECT_NEAR(e.x, 0.0f, 1e-3);
  EXPECT_NEAR(e.z, 0.0f, 1e-3);
  EXPECT_NEAR(e.y, 70.0f, 1e-3);
}

TEST_F(PlayerTest, AnswersAsTheOwnerOfThePlayerBase) {
  SpawnPlayer();
  Run(0.1f);
  // The pose is raised by hand and nothing is carried, so the placement finds empty hands and
  // lowers the arms.
  animator->SetLayerWeight(1, 1);
  animator->SetBool("HandUp", true);
  player->OnItemPlaced(3);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
  EXPECT_FALSE(animator->GetBool("HandUp"));

  EXPECT_EQ(player->GetOwnerName(), "Player Base");
  EXPECT_EQ(player->GetCharacterKind(), CharacterKind::Player);

  GameObject* guard = GameObject::Create("Guard");
  LogCapture log;
  player->OnUnauthorizedAccess(*guard->transform());
  EXPECT_TRUE(log.Contains("[Player] Unauthorized intruder: Guard"));
}

TEST_F(PlayerTest, HitEndsTheCarryingPose) {
  SpawnPlayer();
  Run(0.1f);
  animator->SetLayerWeight(1, 1);
  animator->SetBool("HandUp", true);
  // A zero direction has no length to normalise by. The player must still enter Knockback, without
  // the missing direction turning into a slide.
  player->TakeHit(AttackType::Wrench, Position(), Vec3::zero);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
  EXPECT_FALSE(animator->GetBool("HandUp"));
  EXPECT_FLOAT_EQ(animator->GetFloat("HitType"), 0.0f);
  EXPECT_EQ(player->currentState, State::Knockback);  // a zero direction knocks in place
  Vector3 start = Position();
  Run(0.5f);
  Vector3 moved = Position() - start;
  // Measures only the level distance, so that settling on the ground does not count as movement.
  EXPECT_NEAR(std::hypot(moved.x, moved.z), 0.0f, 0.05f);
}

TEST_F(PlayerTest, DescribesItsStateUnderTheGameNames) {
  SpawnPlayer();
  Run(0.1f);
  // Reads values through the component's own description by name, which makes the names part of
  // what is tested: renaming one there fails here.
  Fields f(*player);
  EXPECT_EQ(f.text("currentState"), "Idle");
  EXPECT_TRUE(f.flag("isGrounded"));
  EXPECT_FLOAT_EQ(f.number("MovementSpeed"), 6.0f);
  EXPECT_FLOAT_EQ(f.number("gravity"), -9.81f);
  EXPECT_FLOAT_EQ(f.number("maxFallSpeed"), -50.0f);
  // The range without any setup; the stealing tests replace it with 2.
  EXPECT_FLOAT_EQ(f.number("stealRange"), 100.0f);
  EXPECT_EQ(f.reference("cam"), camera->transform());
  // These are checked for presence only, since their values depend on what the player is doing.
  for (const char* name : {"moveDirection", "knockbackDir", "isInputLocked", "inputMagnitude", "footstepTimer",
                           "carriedItem", "highlightedItem", "CurrentWeapon", "zone", "PlayerInBase"})
    EXPECT_TRUE(f.has(name)) << name;
}

}  // namespace
}  // namespace rr
