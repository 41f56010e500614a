#pragma once
// Shapes for scene code: a primitive's look alone, a solid box (look and collider), and the
// small furniture of a map built from them: crates, lamps, fences.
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

// A wooden crate of edge metres standing on the ground at foot, turned yaw degrees; solid.
GameObject* Crate(const std::string& name, Transform* parent, const Vector3& foot, float edge, float yaw, int layer);
// A street lamp height metres tall at foot with a glowing bulb of light's colour; solid post.
GameObject* Lamp(const std::string& name, Transform* parent, const Vector3& foot, float height, Color light, int layer);
// A low fence from a to b on the ground: posts about every two metres and two rails; solid.
GameObject* Fence(const std::string& name, Transform* parent, const Vector3& a, const Vector3& b, Color color, int layer);

}  // namespace props
}  // namespace rr
