#pragma once
// Small scenes for the physics tests: a fresh world and helpers that place colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace rr::test {

inline constexpr float kStep = 0.02f;

class PhysicsTest : public ::testing::Test {
 protected:
  World world;

  void TearDown() override { Physics::gravity = Vector3(0, -9.81f, 0); }

  GameObject* Object(const std::string& name, const Vector3& position, int layer = 0) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(position);
    g->layer = layer;
    return g;
  }
  BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0) {
    auto* box = Object(name, position, layer)->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
  }
  SphereCollider* Sphere(const std::string& name, const Vector3& position, float radius, int layer = 0) {
    auto* sphere = Object(name, position, layer)->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    return sphere;
  }
  // A 40 m square floor whose top is at y = 0.
  BoxCollider* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
  // A controller of height 2, radius 0.5, standing with its feet at feet.
  CharacterController* Character(const Vector3& feet, const std::string& name = "Player") {
    GameObject* g = Object(name, feet + Vector3(0, 1, 0));
    auto* cc = g->AddComponent<CharacterController>();
    cc->skinWidth = 0.02f;
    return cc;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kStep);
  }
};

}  // namespace rr::test
