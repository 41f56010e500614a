#pragma once
// Prefabs are builder functions: Instantiate makes a root object named after the prefab,
// lets the builder add components and children, places it, and only then runs Awake and
// OnEnable, so the new components see what the builder set.
#include <functional>
#include <string>

#include "engine/core/game_object.h"

namespace rr {

struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

// Null (and an error in the log) for an empty prefab.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace rr
