#pragma once
// Shapes for scene code: a primitive's look alone, and a solid box (look and collider).
#include <string>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/mesh_renderer.h"

namespace rr {

class GameObject;
class Transform;

namespace props {

// A primitive under parent at localPosition, scaled by scale (full extents for a box).
GameObject* Look(const std::string& name, Transform* parent, PrimitiveType shape, const Vector3& localPosition,
                 const Vector3& scale, Color color, Color emission = Color::black());
// A box with its collider at a world centre and rotation; size is the full extent.
GameObject* SolidBox(const std::string& name, Transform* parent, const Vector3& center, const Quaternion& rotation,
                     const Vector3& size, Color color, int layer);

}  // namespace props
}  // namespace rr
