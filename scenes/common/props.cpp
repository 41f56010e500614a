/*
 * Assembles coloured scenery from primitive shapes. Look makes a piece with a renderer and adds no
 * collider, so the details built from it are for the eye alone. What can be bumped into is a
 * single BoxCollider on the root object of each prop, which is also where the layer is set; Crate
 * gets both by way of SolidBox.
 */
#include "scenes/common/props.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"

namespace rr::props {

GameObject* Look(const std::string& name, Transform* parent, PrimitiveType shape, const Vector3& localPosition,
                 const Vector3& scale, Color color, Color emission) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform()->SetLocalPosition(localPosition);
  g->transform()->SetLocalScale(scale);
  auto* r = g->AddComponent<MeshRenderer>();
  r->primitive = shape;
  r->color = color;
  r->emission = emission;
  return g;
}

GameObject* SolidBox(const std::string& name, Transform* parent, const Vector3& center, const Quaternion& rotation,
                     const Vector3& size, Color color, int layer) {
  GameObject* g = GameObject::Create(name, parent);
  g->layer = layer;
  g->transform()->SetPositionAndRotation(center, rotation);
  // The size lives in the scale, so children added to this object are stretched with it.
  g->transform()->SetLocalScale(size);
  auto* look = g->AddComponent<MeshRenderer>();
  look->primitive = PrimitiveType::Box;
  look->color = color;
  g->AddComponent<BoxCollider>();
  return g;
}

GameObject* Crate(const std::string& name, Transform* parent, const Vector3& foot, float edge, float yaw, int layer) {
  const Color wood = Color::FromHex(0xA0743F), trim = Color::FromHex(0x6E4C27);
  // The foot is the middle of the underside: an edge of 2 puts the centre 1 above it.
  GameObject* crate = SolidBox(name, parent, foot + Vector3(0, edge * 0.5f, 0), Euler(0, yaw, 0), Vector3(edge), wood, layer);
  // Dark battens round the middle and along the top edges, a little proud of the faces.
  Transform* t = crate->transform();
  // Offsets and sizes are fractions of the edge, since the crate is scaled by it. With an edge of
  // 2 the band is 2.08 wide and stands out 0.04 on each side.
  Look("Band", t, PrimitiveType::Box, Vec3::zero, {1.04f, 0.16f, 1.04f}, trim);
  Look("TopX", t, PrimitiveType::Box, {0, 0.45f, 0}, {1.04f, 0.1f, 0.16f}, trim);
  Look("TopZ", t, PrimitiveType::Box, {0, 0.45f, 0}, {0.16f, 0.1f, 1.04f}, trim);
  return crate;
}

GameObject* Lamp(const std::string& name, Transform* parent, const Vector3& foot, float height, Color light, int layer) {
  GameObject* lamp = GameObject::Create(name, parent);
  lamp->layer = layer;
  lamp->transform()->SetPosition(foot);
  Transform* t = lamp->transform();
  const Color iron = Color::FromHex(0x34363C);
  Look("Post", t, PrimitiveType::Cylinder, {0, height * 0.5f, 0}, {0.14f, height * 0.5f, 0.14f}, iron);
  Look("Base", t, PrimitiveType::Cylinder, {0, 0.1f, 0}, {0.32f, 0.1f, 0.32f}, iron);
  Look("Hood", t, PrimitiveType::Cone, {0, height + 0.16f, 0}, {0.5f, 0.22f, 0.5f}, iron);
  Look("Bulb", t, PrimitiveType::Sphere, {0, height - 0.02f, 0}, Vector3(0.3f), light, light)
      ->GetComponent<MeshRenderer>()
      ->castShadows = false;
  auto* body = lamp->AddComponent<BoxCollider>();
  // The root is not scaled, so these are plain lengths: a height of 3 gives a box 3 tall, centred
  // 1.5 above the foot.
  body->SetSize({0.3f, height, 0.3f});
  body->SetCenter({0, height * 0.5f, 0});
  return lamp;
}

GameObject* Fence(const std::string& name, Transform* parent, const Vector3& a, const Vector3& b, Color color, int layer) {
  constexpr float kHeight = 0.8f, kThick = 0.08f;
  const Vector3 along = b - a;
  const float length = Magnitude(along);
  GameObject* fence = GameObject::Create(name, parent);
  fence->layer = layer;
  // Too short a span returns the bare object, which also keeps the division by length below away
  // from zero.
  if (length < 0.1f) return fence;
  // The origin sits midway and local z runs from a to b, so everything below is laid out along z.
  fence->transform()->SetPositionAndRotation((a + b) * 0.5f, LookRotation(along / length));
  Transform* t = fence->transform();
  // Gaps stay at 2 or less: a length of 5 gives 4 posts about 1.67 apart, the first and last
  // exactly on the ends.
  const int posts = std::max(2, static_cast<int>(std::ceil(length / 2)) + 1);
  for (int i = 0; i < posts; ++i) {
    const float z = -length * 0.5f + length * static_cast<float>(i) / static_cast<float>(posts - 1);
    Look("Post", t, PrimitiveType::Box, {0, kHeight * 0.5f, z}, {0.14f, kHeight, 0.14f}, color);
  }
  const Color rail = Color::Lerp(color, Color::white(), 0.15f);
  for (float y : {kHeight * 0.45f, kHeight * 0.85f})
    Look("Rail", t, PrimitiveType::Box, {0, y, 0}, {kThick, 0.09f, length}, rail);
  auto* body = fence->AddComponent<BoxCollider>();
  body->SetSize({0.2f, kHeight, length});
  body->SetCenter({0, kHeight * 0.5f, 0});
  return fence;
}

}  // namespace rr::props
