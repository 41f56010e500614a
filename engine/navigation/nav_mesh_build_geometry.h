#pragma once
// The solid surfaces a bake voxelises, as world-space triangles. NavMesh::Bake fills one from
// the scene's colliders; tools and tests may fill one by hand.
#include <cstdint>
#include <vector>

#include "engine/math/quaternion.h"

namespace rr {

class World;
struct NavMeshBuildSettings;

class NavMeshBuildGeometry {
 public:
  // Walkable triangles become mesh where they are flat enough; the others only block.
  // A triangle is wound so that Cross(b - a, c - a) points out of the solid. Triangles with a
  // non-finite corner are dropped.
  void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, bool walkable);
  // A closed box: world centre, rotation of its axes, half its size along them.
  void AddBox(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents, bool walkable);
  // A capsule between two end-sphere centres (a ball when they meet), faceted.
  void AddCapsule(const Vector3& a, const Vector3& b, float radius, bool walkable);

  // The static solid colliders of the world on the settings' walkable and obstacle layers:
  // enabled, on active objects, not triggers, moved by nothing.
  static NavMeshBuildGeometry FromColliders(World& world, const NavMeshBuildSettings& settings);

  int triangleCount() const { return static_cast<int>(walkable_.size()); }
  bool empty() const { return walkable_.empty(); }
  const std::vector<float>& vertices() const { return vertices_; }  // x, y, z per corner
  const std::vector<int>& triangles() const { return triangles_; }  // three vertex indices each
  bool walkable(int triangle) const { return walkable_[triangle] != 0; }

 private:
  int AddVertex(const Vector3& v);
  std::vector<float> vertices_;
  std::vector<int> triangles_;
  std::vector<std::uint8_t> walkable_;
};

}  // namespace rr
