#include "engine/render/render_registry.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace rr {
namespace {

// The renderer walks these lists instead of the scene, so they must hold exactly what a scene
// search would find, in the order it would find it, however components come and go.
TEST(RenderRegistryTest, ListsHoldTheEnabledRenderDataInSceneOrder) {
  World world;
  world.MakeCurrent();
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  MeshRenderer* b1 = b->AddComponent<MeshRenderer>();
  MeshRenderer* a1 = a->AddComponent<MeshRenderer>();  // added later, on the earlier object
  MeshRenderer* b2 = b->AddComponent<MeshRenderer>();
  Light* light = a->AddComponent<Light>();
  const RenderRegistry& data = world.System<RenderRegistry>();
  using List = std::vector<MeshRenderer*>;
  EXPECT_EQ(data.meshRenderers(), (List{a1, b1, b2}));
  EXPECT_EQ(data.lights(), std::vector<Light*>{light});

  b1->SetEnabled(false);
  a->SetActive(false);
  EXPECT_EQ(data.meshRenderers(), List{b2});
  EXPECT_TRUE(data.lights().empty());
  a->SetActive(true);  // back in another order: still scene order
  b1->SetEnabled(true);
  EXPECT_EQ(data.meshRenderers(), (List{a1, b1, b2}));

  Destroy(b);
  world.Tick(0.02f);
  EXPECT_EQ(data.meshRenderers(), List{a1});

  World other;  // each world shows its own
  other.MakeCurrent();
  GameObject::Create("C")->AddComponent<ParticleSystem>();
  EXPECT_EQ(other.System<RenderRegistry>().particleSystems().size(), 1u);
  EXPECT_TRUE(data.particleSystems().empty());
  world.MakeCurrent();
}

}  // namespace
}  // namespace rr
