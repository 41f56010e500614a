/*
 * Checks how the player's trigger sphere keeps its list of nearby enemies and picks the closest as
 * the target. Bodies are placed in, out of and beyond the sphere, then moved or destroyed. Frames
 * must run after each change before the list and target are read.
 */
#include "game/raid/combat/nearest_enemy_detector.h"

#include <gtest/gtest.h>

#include "tests/game/raid/fight_fixture.h"

namespace rr::testing {
namespace {

class DetectorTest : public FightFixture {
 protected:
  // A body that moves (kinematic), so the detector's trigger sees it.
  GameObject* Body(const char* name, const Vector3& at, const char* layer = "Enemy") {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create(name);
    g->layer = LayerMask::NameToLayer(layer);
    g->transform()->SetPosition(at);
    g->AddComponent<CapsuleCollider>();
    g->AddComponent<Rigidbody>()->SetIsKinematic(true);
    return g;
  }
};

TEST_F(DetectorTest, TracksEnemiesInsideAndAimsAtTheNearest) {
  // A bat of reach 1 and a detector sphere of radius 5. Far (3 m) and Near (2 m) count; Friend is
  // closest at 1 m but on the wrong layer, and Outside is at 9 m.
  PlayerCharacterController* player = MakeFighter({0, 0, 0}, 1, 5);
  NearestEnemyDetector* detector = player->targetDetector.get();
  GameObject* far = Body("Far", {3, 0, 0});
  GameObject* near = Body("Near", {0, 0, -2});
  Body("Friend", {1, 0, 0}, "Player");
  Body("Outside", {9, 0, 0});
  Begin();
  Frames(2);
  EXPECT_EQ(detector->nearbyEnemies.size(), 2u);
  EXPECT_EQ(detector->CurrentTarget(), near->transform());

  near->transform()->SetPosition({12, 0, 0});  // walks out
  Frames(2);
  EXPECT_EQ(detector->nearbyEnemies.size(), 1u);
  EXPECT_EQ(detector->CurrentTarget(), far->transform());

  Destroy(far);
  Frames(1);
  EXPECT_EQ(detector->CurrentTarget(), nullptr);
  // The destroyed body must leave the list too, not just stop being the target.
  EXPECT_TRUE(detector->nearbyEnemies.empty());
}

TEST_F(DetectorTest, ADestroyedTargetReadsEmptyAtOnce) {
  PlayerCharacterController* player = MakeFighter({0, 0, 0}, 1, 5);
  GameObject* guard = Body("Guard", {2, 0, 0});
  Begin();
  Frames(2);
  ASSERT_EQ(player->targetDetector->CurrentTarget(), guard->transform());
  Destroy(guard);
  Frames(1);
  EXPECT_EQ(player->targetDetector->CurrentTarget(), nullptr);
  player->OnAttackButton();  // a swing at nobody still plays
  EXPECT_TRUE(player->isAttacking);
}

}  // namespace
}  // namespace rr::testing
