#pragma once
// The look every pad on the raid map shares: a glowing disc on the ground with a ring, sparkles
// rising from it, its trigger volume, and a floating sign with a title and a detail line.
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace rr {

class BoxCollider;
class GameObject;
class ParticleSystem;
class Text;
class Transform;

struct PadLook {
  GameObject* root = nullptr;       // at the pad's place on the ground
  BoxCollider* trigger = nullptr;   // on root
  ParticleSystem* sparkles = nullptr;
  GameObject* sign = nullptr;       // the floating panel
  Text* title = nullptr;
  Text* detail = nullptr;
};

// size: the trigger's full extents in metres (its footprint is the disc).
PadLook BuildPadLook(const std::string& name, Transform* parent, const Vector3& position, const Vector3& size, Color color,
                     const std::string& title, const std::string& detail);

}  // namespace rr
