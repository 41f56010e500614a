// What render components show in dumps: every public setting under its own name.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/animation/flat_inspector.h"

namespace rr {
namespace {

// Each call fills a new inspector and hands it back by value, so a field written by one component
// can never satisfy a check meant for another.
template <class T>
FlatInspector Describe(const T& component) {
  FlatInspector in;
  component.Describe(in);
  return in;
}

// Checks presence only: a listed name must have an entry, while extra fields pass unnoticed.
// EXPECT rather than ASSERT lets the loop run on after a failure, and streaming the name tells
// which setting is absent.
void ExpectFields(const FlatInspector& in, std::initializer_list<const char*> names) {
  for (const char* f : names) EXPECT_EQ(in.fields.count(f), 1u) << f;
}

TEST(RenderDescribeTest, ComponentsShowTheirSettingsUnderTheirOwnNames) {
  World world;
  GameObject* g = GameObject::Create("Effects");
  auto* ps = g->AddComponent<ParticleSystem>();
  // A value set by hand shows that the dump reads the live setting; the lists below could pass
  // even if the values were stale.
  ps->maxParticles = 40;
  FlatInspector p = Describe(*ps);
  EXPECT_EQ(p.fields["maxParticles"], "40");
  ExpectFields(p, {"isPlaying", "isPaused", "playOnAwake", "loop", "duration", "rateOverTime", "burstCount",
                   "startLifetime", "startSpeed", "startSize", "startColor", "endColor", "gravityModifier",
                   "simulationSpeed"});
  ExpectFields(Describe(*g->AddComponent<MeshRenderer>()),
               {"enabled", "primitive", "color", "emission", "castShadows", "receiveShadows"});
  ExpectFields(Describe(*g->AddComponent<LineRenderer>()),
               {"positionCount", "startWidth", "endWidth", "widthMultiplier", "loop", "useWorldSpace", "textureScale"});
  ExpectFields(Describe(*g->AddComponent<SpriteRenderer>()),
               {"sprite", "size", "color", "flipX", "flipY", "sortingOrder"});
}

}  // namespace
}  // namespace rr
