/*
 * Checks the line that shows a player carrying an item the way back to its base. SetUp builds
 * floor, wall, base and player in one scope and only then bakes the nav mesh, because the path is
 * looked up on the baked mesh. In a tick the visualizer draws a path from the player's position to
 * the zone's BaseTargetPos if carriedItem is set, and hides the line if it is not.
 */
#include "game/raid/camera/nav_mesh_path_visualizer.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/render/line_renderer.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/hud/vantorra_game_manager.h"
#include "game/raid/items/pickable_object.h"
#include "game/raid/player/player_character_controller.h"
#include "tests/game/raid/raid_test_support.h"

namespace rr {
namespace {

constexpr float kStep = 0.02f;  // one frame, one physics step

// A floor with a wall between the player and its base, so the way home bends round it.
class PathLineTest : public ::testing::Test {
 protected:
  World world;
  PlayerCharacterController* player = nullptr;
  NavMeshPathVisualizer* path = nullptr;
  LineRenderer* line = nullptr;
  PickableObject* item = nullptr;
  Transform* home = nullptr;
  LogCapture quiet;  // the run starts without skybox presets

  void SetUp() override {
    {
      World::BuildScope scope(world);
      test::MakeGround(0, {40, 1, 40});
      GameObject* wall = GameObject::Create("Wall");
      wall->transform()->SetPosition({0, 1, 0});
      // The wall spans x from -5 to 5 across the straight way from z = -8 to z = 8, so the path
      // has to go round an end of it.
      wall->AddComponent<BoxCollider>()->SetSize({10, 2, 1});

      GameObject* base = GameObject::Create("PlayerBase");
      auto* zone = base->AddComponent<HomeBaseZone>();
      GameObject* target = GameObject::Create("BaseTargetPos", base->transform());
      target->transform()->SetPosition({0, 0, 8});
      zone->BaseTargetPos = target->transform();
      home = target->transform();

      GameObject* body = GameObject::Create("Player");
      body->transform()->SetPosition({0, 0, -8});
      player = body->AddComponent<PlayerCharacterController>();
      player->zone = zone;
      line = GameObject::Create("activeLine", body->transform())->AddComponent<LineRenderer>();
      path = body->AddComponent<NavMeshPathVisualizer>();
      path->activeLine = line;

      // The line follows the raid's current player.
      auto* manager = GameObject::Create("VantorraGameManager")->AddComponent<VantorraGameManager>();
      manager->Players = {body};
      item = GameObject::Create("Rot")->AddComponent<PickableObject>();
    }
    NavMeshBuildSettings settings;
    settings.walkableLayers = LayerMask::GetMask({"Ground"});
    settings.obstacleLayers = LayerMask::GetMask({"Default"});
    ASSERT_TRUE(NavMesh::Bake(settings));
  }
};

TEST_F(PathLineTest, ShowsTheWayHomeExactlyWhileCarrying) {
  world.Tick(kStep);
  EXPECT_FALSE(line->enabled());

  player->carriedItem = item;
  world.Tick(kStep);
  ASSERT_TRUE(line->enabled());
  ASSERT_GE(line->positionCount(), 3);  // round the wall
  EXPECT_LT(Distance(line->GetPosition(0), Vector3(0, 0, -8)), 0.3f);
  EXPECT_LT(Distance(line->GetPosition(line->positionCount() - 1), Vector3(0, 0, 8)), 0.3f);
  // The straight way is 16 units; round the wall's end at x = 5 it is about 18.9, so more than
  // 16.5 rules out a line drawn through the wall.
  EXPECT_GT(line->Length(), 16.5f);
  // The texture repeats once every 2 units of path.
  EXPECT_NEAR(line->textureScale.x, line->Length() * 0.5f, 1e-3);
  EXPECT_FLOAT_EQ(line->textureScale.y, 1.0f);

  player->carriedItem.reset();  // dropped: gone in the next physics step
  world.Tick(kStep);
  EXPECT_FALSE(line->enabled());
}

TEST_F(PathLineTest, KeepsTheLastLineWhenThereIsNoPath) {
  player->carriedItem = item;
  world.Tick(kStep);
  // A copy, so that a line rewritten in place would differ from it.
  std::vector<Vector3> before = line->positions();
  ASSERT_FALSE(before.empty());
  home->SetPosition({500, 0, 500});  // far off the mesh
  world.Tick(kStep);
  // No new path can be found, but the player still carries the item, so the old line stays visible
  // with its old points.
  EXPECT_TRUE(line->enabled());
  EXPECT_EQ(line->positions(), before);
}

TEST_F(PathLineTest, WithoutALineNothingIsDrawn) {
  // Only the visualizer's reference is cleared; the renderer still exists, so its point count
  // shows that nothing was written to it.
  path->activeLine.reset();
  player->carriedItem = item;
  world.Tick(kStep);
  EXPECT_EQ(line->positionCount(), 0);
}

}  // namespace
}  // namespace rr
