/*
 * Brings a rig's proportions into usable ranges, reports its settings to an inspector and keeps it
 * registered as render data while enabled. Sanitize rewrites the fields in place; OnEnable and
 * Describe do not run it and take the fields as they stand.
 */
#include "engine/render/character_rig.h"
#include "engine/render/render_registry.h"

#include <cmath>

namespace rr {

namespace {
const char* BuildName(RigBuild b) {
  switch (b) {
    case RigBuild::Humanoid: return "Humanoid";
    case RigBuild::Stocky: return "Stocky";
    case RigBuild::Slim: return "Slim";
    case RigBuild::Creature: return "Creature";
  }
  // Reached only by a value outside the listed builds, such as one cast from an integer.
  return "Humanoid";
}
// Finite values are clamped, so 0 becomes 0.01 and 3 becomes 1; only NaN and infinity take the
// fallback.
float Fraction(float v, float fallback) { return std::isfinite(v) ? Mathf::Clamp(v, 0.01f, 1.0f) : fallback; }
}  // namespace

void CharacterRig::Sanitize() {
  const CharacterRig defaults;
  // Unlike the fractions, a height that is too small returns to the default instead of rising to
  // the limit, and there is no upper bound.
  height = std::isfinite(height) && height > 0.05f ? height : defaults.height;
  headSize = Fraction(headSize, defaults.headSize);
  shoulderWidth = Fraction(shoulderWidth, defaults.shoulderWidth);
  torsoLength = Fraction(torsoLength, defaults.torsoLength);
  torsoDepth = Fraction(torsoDepth, defaults.torsoDepth);
  armLength = Fraction(armLength, defaults.armLength);
  armThickness = Fraction(armThickness, defaults.armThickness);
  legLength = Fraction(legLength, defaults.legLength);
  legThickness = Fraction(legThickness, defaults.legThickness);
}

void CharacterRig::Describe(Inspector& in) const {
  in.Field("enabled", enabled());
  in.Enum("build", BuildName(build));
  in.Field("height", height);
  in.Field("headSize", headSize);
  in.Field("shoulderWidth", shoulderWidth);
  in.Field("torsoLength", torsoLength);
  in.Field("armLength", armLength);
  in.Field("legLength", legLength);
  in.Field("skinColor", skinColor);
  in.Field("shirtColor", shirtColor);
  in.Field("pantsColor", pantsColor);
  if (!headwear.empty()) in.Field("headwear", headwear);
}

void CharacterRig::OnEnable() { RegisterRenderData(this); }
void CharacterRig::OnDisable() { UnregisterRenderData(this); }

}  // namespace rr
