#pragma once
// Small levels built from box colliders, baked and stepped at 60 frames a second.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/box_collider.h"

namespace rr {

class NavScene : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  // A box collider whose centre is at center.
  GameObject* Box(const Vector3& center, const Vector3& size, std::string_view layer = "Ground") {
    GameObject* g = GameObject::Create("Box");
    g->layer = LayerMask::NameToLayer(layer);
    g->transform()->SetPosition(center);
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
  }
  // Ground whose top face is at y = 0.
  GameObject* Ground(float sizeX, float sizeZ, const Vector3& center = Vector3(0.0f)) {
    return Box(center + Vector3(0, -0.5f, 0), Vector3(sizeX, 1, sizeZ));
  }
  NavMeshAgent* Agent(const Vector3& position, float speed = 3.5f) {
    GameObject* g = GameObject::Create("Agent");
    g->transform()->SetPosition(position);
    auto* agent = g->AddComponent<NavMeshAgent>();
    agent->speed = speed;
    return agent;
  }
  NavMeshObstacle* Gate(const Vector3& center, const Vector3& size, bool carving) {
    GameObject* g = GameObject::Create("Gate");
    g->transform()->SetPosition(center);
    auto* obstacle = g->AddComponent<NavMeshObstacle>();
    obstacle->size = size;
    obstacle->carving = carving;
    return obstacle;
  }
  NavMeshBuildSettings Settings() const {
    NavMeshBuildSettings s;
    s.tileSize = 32;  // small levels: several tiles, so carving and tile seams are exercised
    return s;
  }
  bool Bake() { return NavMesh::Bake(Settings()); }
  NavigationSystem& Navigation() { return world.System<NavigationSystem>(); }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(kFrame);
  }
  // Ticks until done() holds; false if it did not within maxFrames.
  bool TickUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      world.Tick(kFrame);
    }
    return done();
  }
  static NavMeshPathStatus PathStatus(const Vector3& from, const Vector3& to) {
    NavMeshPath path;
    NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
    return path.status;
  }

  World world;
  LogCapture log;
};

}  // namespace rr
