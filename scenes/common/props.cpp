#include "scenes/common/props.h"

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
  g->transform()->SetLocalScale(size);
  auto* look = g->AddComponent<MeshRenderer>();
  look->primitive = PrimitiveType::Box;
  look->color = color;
  g->AddComponent<BoxCollider>();
  return g;
}

}  // namespace rr::props
