#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace rr {

Rigidbody::~Rigidbody() {
  if (body_ >= 0 && gameObject())
    if (auto* physics = gameObject()->world().FindSystem<PhysicsWorld>()) physics->Unregister(*this);
}

void Rigidbody::OnEnable() { gameObject()->world().System<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
  if (auto* physics = gameObject()->world().FindSystem<PhysicsWorld>()) physics->Unregister(*this);
}

void Rigidbody::Describe(Inspector& in) const {
  in.Field("mass", mass_);
  in.Field("useGravity", useGravity_);
  in.Field("isKinematic", isKinematic_);
  in.Field("velocity", velocity());
}

}  // namespace rr
namespace rr {
Vector3 Rigidbody::velocity() const { return Vec3::zero; }
}  // namespace rr
