#pragma once
// Poses a CharacterRig's body from what its animator is doing, as boxes, spheres and capsules
// in the object's local space (feet at the origin, facing +z).
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math/color.h"
#include "engine/render/mesh_renderer.h"

namespace rr {

class CharacterRig;

// The animator's state as the body shows it.
struct RigMotion {
  float moveForward = 0, moveSide = 0;
  float movementSpeed = 0;  // 0..1 for the player, metres per second for guards: both read as gait
  float cycle = 0;          // walk cycle phase, radians; the renderer advances it with the gait
  std::string baseState;    // layer 0's current state ("AttackBlend", ...)
  float baseTime = 0;       // its normalised time
  std::string upperState;   // layer 1's current state
  float upperWeight = 0;    // layer 1's weight: arms up to carry, or aim
  bool handUp = false;
};

struct RigPart {
  PrimitiveType primitive;
  glm::mat4 local;  // object-local placement of the unit primitive
  Color color;
};

// Far characters, a few dozen pixels tall, drop the parts too small to see.
enum class RigDetail { Full, Far };
// Below this many screen pixels of height a character is drawn Far.
inline constexpr float kRigFarPixels = 90;

// How fast the cycle turns (radians per second) for the motion's gait.
float RigCycleRate(const RigMotion& m);
void PoseRig(const CharacterRig& rig, const RigMotion& motion, RigDetail detail, std::vector<RigPart>& out);

}  // namespace rr
