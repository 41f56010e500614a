#pragma once
// A procedural character body that the renderer builds from boxes and capsules and poses
// from the Animator on the same object (the current state of each layer and its normalised
// time). Proportions are fractions of height; the feet stand at the object's origin and the
// character faces +z.
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace rr {

enum class RigBuild { Humanoid, Stocky, Slim, Creature };

class CharacterRig final : public Behaviour {
 public:
  RigBuild build = RigBuild::Humanoid;
  float height = 1.8f;          // world units at scale 1
  float headSize = 0.14f;       // head diameter
  float shoulderWidth = 0.26f;
  float torsoLength = 0.32f;
  float torsoDepth = 0.12f;
  float armLength = 0.38f;
  float armThickness = 0.06f;
  float legLength = 0.47f;
  float legThickness = 0.08f;

  Color skinColor = Color::FromHex(0xE0B08A);
  Color hairColor = Color::FromHex(0x3B2A1E);
  Color shirtColor = Color::FromHex(0x3A6EA5);
  Color pantsColor = Color::FromHex(0x2E2E38);
  Color shoeColor = Color::FromHex(0x1C1C1C);
  Color accentColor = Color::FromHex(0xF2C230);  // hat, belt or markings, by build
  std::string headwear;  // "" none, or a name the renderer knows ("cap", "helmet", "hood")

  // Clamps every proportion into a drawable range (height > 0, fractions in 0.01..1).
  void Sanitize();

  // Joins the world's render data while enabled.
  void OnEnable() override;
  void OnDisable() override;
  void Describe(Inspector& in) const override;
};

}  // namespace rr
