/*
 * Collects world-space triangles from static colliders, or from direct calls, for the navigation
 * bake to voxelise. Boxes become twelve triangles and capsules a faceted hull, with spheres
 * treated as capsules of zero length. Each triangle is stored as three indices into a shared
 * vertex array plus one walkable flag, and those two lists must grow together. The box and capsule
 * builders turn their triangles to face outward, because the bake reads the normal's direction to
 * tell floors from undersides.
 */
#include "engine/navigation/nav_mesh_build_geometry.h"

#include <array>
#include <cmath>

#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_build_settings.h"
#include "engine/physics/collider.h"

namespace rr {
namespace {

// The normal the voxeliser sees; triangles are flipped so it points away from the solid's core.
Vector3 RawNormal(const Vector3& a, const Vector3& b, const Vector3& c) { return Cross(b - a, c - a); }

// A segment of almost no length, as a sphere has, returns a and avoids dividing by zero. The clamp
// keeps results beyond either end on the end point.
Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
  Vector3 ab = b - a;
  float len2 = Dot(ab, ab);
  if (len2 <= 1e-12f) return a;
  return a + ab * Mathf::Clamp01(Dot(p - a, ab) / len2);
}

}  // namespace

// Returns the index of the new vertex, counted in triples of floats. Equal positions are not
// merged.
int NavMeshBuildGeometry::AddVertex(const Vector3& v) {
  vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  return static_cast<int>(vertices_.size() / 3) - 1;
}

// All three corners are tested before any is added, so a dropped triangle leaves no stray
// vertices. The winding is taken as given, unlike in AddBox and AddCapsule.
void NavMeshBuildGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, bool walkable) {
  if (!IsFinite(a) || !IsFinite(b) || !IsFinite(c)) return;
  int ia = AddVertex(a), ib = AddVertex(b), ic = AddVertex(c);
  triangles_.insert(triangles_.end(), {ia, ib, ic});
  walkable_.push_back(walkable ? 1 : 0);
}

void NavMeshBuildGeometry::AddBox(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents,
                                  bool walkable) {
  std::array<Vector3, 8> corner;
  // The bits of i choose the sign on each axis: x from bit 0, y from bit 1, z from bit 2. Corner 5
  // is therefore +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    Vector3 local((i & 1) ? halfExtents.x : -halfExtents.x, (i & 2) ? halfExtents.y : -halfExtents.y,
                  (i & 4) ? halfExtents.z : -halfExtents.z);
    corner[i] = center + rotation * local;
  }
  if (!IsFinite(corner[0]) || !IsFinite(corner[7])) return;
  // Each face as a quad of corner indices; orientation is fixed up below.
  static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  int base = static_cast<int>(vertices_.size() / 3);
  for (const Vector3& v : corner) AddVertex(v);
  for (const auto& f : kFaces) {
    Vector3 faceCenter = (corner[f[0]] + corner[f[1]] + corner[f[2]] + corner[f[3]]) * 0.25f;
    // Splits the quad into a fan from its first corner: f0, f1, f2 and then f0, f2, f3.
    for (int t = 0; t < 2; ++t) {
      int i0 = f[0], i1 = f[1 + t], i2 = f[2 + t];
      // On an unrotated box, face 0, 1, 3, 2 lies at -z but its raw normal points to +z, so the
      // dot product is negative and two corners are swapped. Face 4, 5, 7, 6 at +z already points
      // outward.
      if (Dot(RawNormal(corner[i0], corner[i1], corner[i2]), faceCenter - center) < 0) std::swap(i1, i2);
      triangles_.insert(triangles_.end(), {base + i0, base + i1, base + i2});
      walkable_.push_back(walkable ? 1 : 0);
    }
  }
}

// Stacks rings of 12 vertices between two pole vertices and joins neighbours with triangles. A
// radius that is zero, negative or NaN adds nothing.
void NavMeshBuildGeometry::AddCapsule(const Vector3& a, const Vector3& b, float radius, bool walkable) {
  if (!IsFinite(a) || !IsFinite(b) || !(radius > 0) || !std::isfinite(radius)) return;
  constexpr int kSegments = 12;
  constexpr int kCapRings = 3;  // rings per half sphere, the equator included
  Vector3 axis = Normalized(b - a);
  if (axis == Vec3::zero) axis = Vec3::up;
  // The cross product vanishes when both vectors are parallel, so a nearly vertical axis is
  // crossed with right instead of up.
  Vector3 side = Normalized(Cross(axis, std::fabs(axis.y) < 0.9f ? Vec3::up : Vec3::right));
  Vector3 side2 = Cross(axis, side);

  // Rings from the pole below a to the pole above b.
  struct Ring {
    Vector3 center;
    float radius;
  };
  std::vector<Ring> rings;
  // Angles run -60, -30, 0 degrees around a, then 0, 30, 60 around b. The two equators form the
  // straight wall; for a sphere they coincide and the triangles between them have no area.
  for (int k = 1; k <= kCapRings; ++k) {
    float phi = (-90.0f + 90.0f * k / kCapRings) * Mathf::Deg2Rad;
    rings.push_back({a + axis * (radius * std::sin(phi)), radius * std::cos(phi)});
  }
  for (int k = 0; k < kCapRings; ++k) {
    float phi = (90.0f * k / kCapRings) * Mathf::Deg2Rad;
    rings.push_back({b + axis * (radius * std::sin(phi)), radius * std::cos(phi)});
  }
  // Vertex order matters: the rings follow the bottom pole without gaps, and ringVertex computes
  // its indices from that.
  int bottom = AddVertex(a - axis * radius);
  int firstRing = static_cast<int>(vertices_.size() / 3);
  for (const Ring& r : rings)
    for (int s = 0; s < kSegments; ++s) {
      float t = Mathf::PI * 2.0f * s / kSegments;
      AddVertex(r.center + (side * std::cos(t) + side2 * std::sin(t)) * r.radius);
    }
  int top = AddVertex(b + axis * radius);

  auto vertex = [&](int i) { return Vector3(vertices_[i * 3], vertices_[i * 3 + 1], vertices_[i * 3 + 2]); };
  auto emit = [&](int i0, int i1, int i2) {
    Vector3 p0 = vertex(i0), p1 = vertex(i1), p2 = vertex(i2);
    Vector3 centroid = (p0 + p1 + p2) / 3.0f;
    // Outward is judged from the nearest point of the core segment, which suits the caps and the
    // wall alike.
    if (Dot(RawNormal(p0, p1, p2), centroid - ClosestOnSegment(a, b, centroid)) < 0) std::swap(i1, i2);
    triangles_.insert(triangles_.end(), {i0, i1, i2});
    walkable_.push_back(walkable ? 1 : 0);
  };
  // The remainder closes the ring: segment 12 is segment 0 again.
  auto ringVertex = [&](int ring, int s) { return firstRing + ring * kSegments + (s % kSegments); };
  const int ringCount = static_cast<int>(rings.size());
  for (int s = 0; s < kSegments; ++s) {
    emit(bottom, ringVertex(0, s), ringVertex(0, s + 1));
    emit(top, ringVertex(ringCount - 1, s), ringVertex(ringCount - 1, s + 1));
    for (int r = 0; r + 1 < ringCount; ++r) {
      emit(ringVertex(r, s), ringVertex(r + 1, s), ringVertex(r + 1, s + 1));
      emit(ringVertex(r, s), ringVertex(r + 1, s + 1), ringVertex(r, s + 1));
    }
  }
}

NavMeshBuildGeometry NavMeshBuildGeometry::FromColliders(World& world, const NavMeshBuildSettings& settings) {
  NavMeshBuildGeometry out;
  const std::uint32_t layers = settings.walkableLayers | settings.obstacleLayers;
  for (const auto& object : world.objects()) {
    // The layer range is checked before the shift below, which is undefined for a negative or too
    // large count.
    if (!object->activeInHierarchy() || object->layer < 0 || object->layer >= LayerMask::kLayerCount) continue;
    const std::uint32_t bit = 1u << object->layer;
    if ((layers & bit) == 0) continue;
    // A layer in both masks counts as walkable. One only in the obstacle mask still blocks but
    // never becomes mesh.
    const bool walkable = (settings.walkableLayers & bit) != 0;
    for (Collider* collider : object->GetComponents<Collider>()) {
      // Enabled rather than isActiveAndEnabled: a scene builder bakes before its objects wake.
      if (!collider->enabled() || collider->isTrigger() || !collider->isStatic()) continue;
      ColliderGeometry g = collider->worldGeometry();
      if (!g.IsValid()) continue;
      switch (g.shape) {
        case ColliderShape::Box:
          out.AddBox(g.center, g.rotation, g.halfExtents, walkable);
          break;
        case ColliderShape::Sphere:
          out.AddCapsule(g.center, g.center, g.radius, walkable);
          break;
        case ColliderShape::Capsule:
          out.AddCapsule(g.pointA, g.pointB, g.radius, walkable);
          break;
      }
    }
  }
  return out;
}

}  // namespace rr
