/*
 * Turns a prefab into a live object in the current world; both Instantiate forms share one
 * builder, with null pointers standing for "no placement given".
 */
#include "engine/core/prefab.h"

#include "engine/core/debug.h"
#include "engine/core/world.h"

namespace rr {

static GameObject* Build(const Prefab& prefab, Transform* parent, const Vector3* position, const Quaternion* rotation) {
  if (!prefab) {
    Debug::LogError("Instantiate: the prefab is empty.");
    return nullptr;
  }
  World& world = World::Current();
  // Stays open until the function returns, so it covers the builder and the placement below.
  World::BuildScope scope(world);
  GameObject* root = world.CreateObject(prefab.name, parent);
  prefab.build(*root);
  // Applied after the builder, so a given position overrides one the builder set.
  if (position) root->transform()->SetPosition(*position);
  if (rotation) root->transform()->SetRotation(*rotation);
  return root;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return Build(prefab, parent, nullptr, nullptr); }

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  return Build(prefab, parent, &position, &rotation);
}

}  // namespace rr
