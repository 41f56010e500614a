/*
 * Checks the field paths and values that Animator and AimRig report when they describe themselves
 * to an inspector. One object is set up with values that differ from the defaults, then each
 * component writes into its own FlatInspector and the flattened text is compared. No frame is
 * ticked, so what is reported comes from the setup calls alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/aim_rig.h"
#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "tests/engine/animation/flat_inspector.h"

namespace rr {
namespace {

TEST(AnimationDescribeTest, AnimatorAndRigDescribeTheirStateUnderTheirOwnNames) {
  World world;
  auto controller = std::make_shared<AnimatorController>("Character");
  controller->AddFloat("MoveForward");
  controller->AddBool("HandUp");
  controller->AddTrigger("DoAttack");
  controller->AddState({.name = "Locomotion", .loop = true});
  const int upper = controller->AddLayer("UpperBody", 0);
  controller->AddState({.name = "CarryUp", .loop = true}, upper);
  GameObject* g = GameObject::Create("Player");
  auto* animator = g->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(controller);
  animator->SetFloat("MoveForward", 0.5f);
  animator->SetBool("HandUp", true);
  animator->SetLayerWeight(1, 1);
  auto* rig = g->AddComponent<AimRig>();
  rig->target = g->transform();
  rig->SetWeight(0.25f);

  FlatInspector a;
  animator->Describe(a);
  // Indexing the map with a path that was not written yields an empty string, so a renamed field
  // fails as a mismatch here.
  EXPECT_EQ(a.fields["runtimeAnimatorController"], "Character");
  EXPECT_EQ(a.fields["enabled"], "true");
  EXPECT_EQ(a.fields["applyRootMotion"], "false");
  EXPECT_EQ(a.fields["speed"], "1");
  EXPECT_EQ(a.fields["parameters.MoveForward"], "0.5");
  EXPECT_EQ(a.fields["parameters.HandUp"], "true");
  EXPECT_EQ(a.fields["parameters.DoAttack"], "false");
  EXPECT_EQ(a.fields["layers.1.name"], "UpperBody");
  EXPECT_EQ(a.fields["layers.1.weight"], "1");
  EXPECT_EQ(a.fields["layers.1.state"], "CarryUp");
  // Nothing has ticked, so the state is still at its start.
  EXPECT_EQ(a.fields["layers.0.normalizedTime"], "0");

  FlatInspector r;
  rig->Describe(r);
  EXPECT_EQ(r.fields["weight"], "0.25");
  // The target is a transform, and the reference is reported under the name of its game object.
  EXPECT_EQ(r.fields["target"], "Player");
}

}  // namespace
}  // namespace rr
