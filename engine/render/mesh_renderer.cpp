/*
 * Sizes what a renderer draws, first as a local box from the mesh or primitive, then as an
 * axis-aligned world box through WorldBox. A set mesh takes precedence over the primitive in both
 * the bounds and the dump.
 */
#include "engine/render/mesh_renderer.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/world_box.h"
#include "engine/render/render_registry.h"

namespace rr {

const char* ToString(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box: return "Box";
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Cone: return "Cone";
  }
  return "Box";
}

Bounds MeshRenderer::localBounds() const {
  if (mesh) return mesh->bounds();
  switch (primitive) {
    case PrimitiveType::Box:
    case PrimitiveType::Sphere:
    case PrimitiveType::Cone: return Bounds(Vec3::zero, Vec3::one);
    case PrimitiveType::Capsule:
    // The second argument is the full size, not the half extent: 1 wide and 2 tall.
    case PrimitiveType::Cylinder: return Bounds(Vec3::zero, {1, 2, 1});
    case PrimitiveType::Plane: return Bounds(Vec3::zero, {10, 0, 10});
  }
  // Reached when primitive holds a value outside the enum's names; it is then sized as a box.
  return Bounds(Vec3::zero, Vec3::one);
}

Bounds WorldBox(const Transform& t, const Bounds& local) { return WorldBox(t.localToWorldMatrix(), local); }

Bounds WorldBox(const glm::mat4& m, const Bounds& local) {
  Bounds world;
  world.center = Vector3(m * glm::vec4(local.center, 1));
  // Each world half extent adds up what the three local axes contribute to it; m is indexed column
  // first. Without the absolute values, opposite signs would cancel and shrink the box. A unit box
  // turned 45 degrees about y gets 0.5 * 0.707 + 0.5 * 0.707, about 0.707, along x.
  for (int i = 0; i < 3; ++i)
    world.extents[i] = std::abs(m[0][i]) * local.extents.x + std::abs(m[1][i]) * local.extents.y +
                       std::abs(m[2][i]) * local.extents.z;
  return world;
}

Bounds MeshRenderer::bounds() const { return WorldBox(*transform(), localBounds()); }

void MeshRenderer::Describe(Inspector& in) const {
  in.Field("enabled", enabled());
  in.Enum("primitive", mesh ? "Mesh" : ToString(primitive));
  if (mesh) in.Field("mesh", mesh->name);
  in.Field("color", color);
  in.Field("emission", emission);
  in.Field("castShadows", castShadows);
  in.Field("receiveShadows", receiveShadows);
  if (!materialName.empty()) in.Field("materialName", materialName);
}

void MeshRenderer::OnEnable() { RegisterRenderData(this); }
void MeshRenderer::OnDisable() { UnregisterRenderData(this); }

}  // namespace rr
