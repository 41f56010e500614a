/*
 * Lets a body with two feet rest for a second and walk for a second, and compares how high each
 * part rose. The test switches between the two through the ItemIsMove bool of the animator on the
 * root, which the motion has to follow. Watch both advances the world and records the peaks, so
 * each call covers a new second.
 */
#include "game/raid/items/rot_motion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/foundation/character_animation.h"

namespace rr {
namespace {

// A rot: its body and feet under the root, and the item's animator with "IsMove".
class RotMotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::BuildScope scope(world);
    GameObject* root = GameObject::Create("Rot");
    auto controller = std::make_shared<AnimatorController>("Rot");
    controller->AddBool(CharacterAnimation::ItemIsMove);
    animator = root->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);
    body = GameObject::Create("Model", root->transform())->transform();
    left = GameObject::Create("LeftFoot", root->transform())->transform();
    right = GameObject::Create("RightFoot", root->transform())->transform();
    // The feet stand 0.1 to either side of the centre, and these are the exact places they must
    // return to after the walk.
    left->SetLocalPosition({-0.1f, 0, 0});
    right->SetLocalPosition({0.1f, 0, 0});
    motion = root->AddComponent<RotMotion>();
    motion->body = body;
    motion->leftFoot = left;
    motion->rightFoot = right;
  }
  // The highest the body and each foot rose over a second.
  struct Rise {
    // Starting from 0 means a part that only sinks reports no rise rather than a negative one.
    float body = 0, left = 0, right = 0;
  };
  Rise Watch() {
    Rise r;
    // 60 ticks of 1/60 make one second. Heights are read only after each tick, so the true top can
    // fall between two samples, which is why the checks accept 80 percent of it.
    for (int i = 0; i < 60; ++i) {
      world.Tick(1.0f / 60);
      r.body = std::max(r.body, body->localPosition().y);
      r.left = std::max(r.left, left->localPosition().y);
      r.right = std::max(r.right, right->localPosition().y);
    }
    return r;
  }

  World world;
  Animator* animator = nullptr;
  Transform *body = nullptr, *left = nullptr, *right = nullptr;
  RotMotion* motion = nullptr;
};

TEST_F(RotMotionTest, AtRestTheBodyBobsOnStillFeetAndWalkingLiftsTheFeet) {
  const Rise rest = Watch();
  EXPECT_FALSE(motion->walking());
  EXPECT_GT(rest.body, motion->bobHeight * 0.8f);
  EXPECT_LE(rest.body, motion->bobHeight + 1e-4f);
  EXPECT_EQ(rest.left, 0);
  EXPECT_EQ(rest.right, 0);

  animator->SetBool(CharacterAnimation::ItemIsMove, true);
  const Rise walk = Watch();
  EXPECT_TRUE(motion->walking());
  EXPECT_GT(walk.left, motion->stepHeight * 0.8f);
  EXPECT_GT(walk.right, motion->stepHeight * 0.8f);
  EXPECT_GT(walk.body, rest.body) << "a walk bobs higher";

  // Back at rest the feet come home to where they stood.
  animator->SetBool(CharacterAnimation::ItemIsMove, false);
  // One tick has to be enough and the comparison is exact, so the feet are put back at once rather
  // than eased home.
  world.Tick(1.0f / 60);
  EXPECT_EQ(left->localPosition(), Vector3(-0.1f, 0, 0));
  EXPECT_EQ(right->localPosition(), Vector3(0.1f, 0, 0));
}

}  // namespace
}  // namespace rr
