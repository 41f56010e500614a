/*
 * Checks render components and scene lighting settings by writing public fields and reading back
 * what is derived from them. Bounds and world positions combine local data with the object's
 * transform. Ambient and fill light are different: they are held from the last environment
 * refresh, so a new skybox has no effect until one runs. A refresh can also write into the light
 * registered as the sun.
 */
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/dynamic_gi.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"

namespace rr {
namespace {

class RenderComponentsTest : public ::testing::Test {
 protected:
  World world;
};

TEST_F(RenderComponentsTest, BoundsFollowThePrimitiveAndTheTransform) {
  GameObject* g = GameObject::Create("Pillar");
  auto* mr = g->AddComponent<MeshRenderer>();
  mr->primitive = PrimitiveType::Cylinder;
  g->transform()->SetPosition({10, 0, 0});
  g->transform()->SetLocalScale({2, 3, 2});
  Bounds b = mr->bounds();
  EXPECT_EQ(b.center, Vector3(10, 0, 0));
  // Dividing by the scale (2, 3, 2) shows that the unscaled cylinder is 1 wide and 2 high.
  EXPECT_EQ(b.size(), Vector3(2, 6, 2));
  // Lying on its side it is long in x.
  g->transform()->SetEulerAngles({0, 0, 90});
  // A quarter turn about z swaps the 6 high and 2 wide extents. The tolerance absorbs rounding in
  // the rotation.
  EXPECT_NEAR(mr->bounds().size().x, 6, 1e-4);
  EXPECT_NEAR(mr->bounds().size().y, 2, 1e-4);

  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};
  // The winding sets the normal's sign: edges (0, 2, 0) and (1, 0, 0) have the cross product (0,
  // 0, -2), which normalizes to -z. Listing 0, 1, 2 would flip it.
  mesh->triangles = {0, 2, 1};
  mesh->RecalculateNormals();
  EXPECT_TRUE(mesh->IsValid());
  EXPECT_EQ(mesh->normals[0], Vector3(0, 0, -1));  // clockwise seen from -z faces -z
  // Index 9 is past the 3 vertices, and it also leaves 4 indices, which is not a whole number of
  // triangles.
  mesh->triangles.push_back(9);
  EXPECT_FALSE(mesh->IsValid());
}

TEST_F(RenderComponentsTest, SpriteBoundsAreItsSizeScaledByTheTransform) {
  GameObject* g = GameObject::Create("Backdrop");
  auto* sr = g->AddComponent<SpriteRenderer>();
  sr->size = {16, 9};
  g->transform()->SetLocalScale({2, 2, 2});
  // A sprite is flat, so its depth is 0 and stays 0 under any scale in z.
  EXPECT_EQ(sr->localBounds().size(), Vector3(16, 9, 0));
  EXPECT_EQ(sr->bounds().size(), Vector3(32, 18, 0));
}

TEST_F(RenderComponentsTest, LinePointsLengthAndOutOfRangeIndices) {
  auto* line = GameObject::Create("Path")->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {3, 0, 4}, {3, 0, 10}});
  // The segments measure 5 (a 3-4-5 triangle) and 6.
  EXPECT_FLOAT_EQ(line->Length(), 11);
  line->SetPositionCount(5);
  EXPECT_EQ(line->GetPosition(4), Vector3(3, 0, 10));  // grows with the last point
  // A negative count is taken as 0, which leaves no valid index for the calls that follow.
  line->SetPositionCount(-2);
  EXPECT_EQ(line->positionCount(), 0);
  LogCapture log;
  line->SetPosition(3, {1, 1, 1});
  line->SetPosition(-1, {1, 1, 1});
  // Two bad writes leave one warning in the capture, and reading a bad index gives the zero vector
  // instead of failing.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(line->GetPosition(3), Vector3(0, 0, 0));

  // Local points are reported in world space too.
  line->useWorldSpace = false;
  line->transform()->SetPosition({0, 5, 0});
  line->SetPositions({{1, 0, 0}});
  EXPECT_EQ(line->WorldPositions()[0], Vector3(1, 5, 0));
}

TEST_F(RenderComponentsTest, AmbientLightChangesOnlyWhenTheEnvironmentIsRefreshed) {
  RenderSettings& rs = RenderSettings::Current();
  // Taken under the default sky; the end of the test compares against it again after the scene is
  // unloaded.
  Color before = rs.ambientSkyColor();
  SkyboxMaterial night;
  night.name = "Night-Cloudy";
  night.topColor = Color(0.05f, 0.05f, 0.2f);
  rs.skybox = night;
  EXPECT_EQ(rs.ambientSkyColor(), before);
  // Only the difference is tested, so refreshes that ran earlier do not matter.
  std::uint64_t refreshes = rs.environmentUpdateCount();
  DynamicGI::UpdateEnvironment();
  EXPECT_EQ(rs.ambientSkyColor(), night.topColor);
  EXPECT_EQ(rs.environmentUpdateCount(), refreshes + 1);

  // A scene unload leaves the next scene the default sky.
  world.DestroySceneObjects();
  EXPECT_EQ(rs.skybox.name, SkyboxMaterial{}.name);
  EXPECT_EQ(rs.ambientSkyColor(), before);
}

// A sky that names its light gives it on refresh: its ambient colours in place of the gradient's,
// its fill light, and the sun's colour, intensity and shadow strength; the rest keeps its own.
TEST_F(RenderComponentsTest, ASkyThatNamesItsLightGivesItToTheSceneOnRefresh) {
  RenderSettings& rs = RenderSettings::Current();
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->color = Color(1, 0, 0);
  // The refresh reaches the light through this pointer, so the sun must be registered before
  // UpdateEnvironment runs.
  rs.sun = sun;
  SkyboxMaterial sky;
  sky.topColor = Color(0.1f, 0.1f, 0.1f);
  sky.horizonColor = Color(0.3f, 0.3f, 0.3f);
  sky.ambientSky = Color(0.4f, 0.5f, 0.6f);
  sky.fillLight = Color(0.2f, 0.2f, 0.3f);
  sky.shadowStrength = 0.4f;
  rs.skybox = sky;
  rs.UpdateEnvironment();
  EXPECT_EQ(rs.ambientSkyColor(), Color(0.4f, 0.5f, 0.6f));
  EXPECT_EQ(rs.ambientEquatorColor(), Color(0.3f, 0.3f, 0.3f)) << "not named: from the gradient";
  EXPECT_EQ(rs.fillLightColor(), Color(0.2f, 0.2f, 0.3f));
  EXPECT_EQ(sun->color, Color(1, 0, 0)) << "no sun colour named: the sun keeps its own";
  EXPECT_FLOAT_EQ(sun->shadowStrength, 0.4f);

  // Changes go to the skybox held by the settings, not to the local sky it was assigned from, and
  // they too wait for a refresh.
  rs.skybox.sunLight = Color(0.8f, 0.9f, 1.0f);
  rs.skybox.sunIntensity = 0.7f;
  rs.UpdateEnvironment();
  EXPECT_EQ(sun->color, Color(0.8f, 0.9f, 1.0f));
  EXPECT_FLOAT_EQ(sun->intensity, 0.7f);
}

}  // namespace
}  // namespace rr
