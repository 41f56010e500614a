#pragma once
// The look and solid walls every base shares: a floor, low walls on three sides and the fourth
// with an opening in its middle, its owner's banner at a back corner, and the point characters
// walk to when they head home.
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace rr {

class Transform;

struct BaseShell {
  Vector3 center;       // world position of the base's floor centre; zone stands here
  Vector3 size;         // full extents of the base; only x and z bound the walls
  float wallHeight = 1.2f;
  float openingWidth = 4;
  bool opensNorth = true;  // the opening faces +z, else -z
  Color wallColor;
  Color floorColor;
  Color bannerColor = Color::white();  // the owner's colours, flown over the base
};

// Builds the shell under zone (which stands at shell.center, unrotated) and returns the
// "BaseTargetPos" point at the floor's centre.
Transform* BuildBaseShell(Transform* zone, const BaseShell& shell);

}  // namespace rr
