/*
 * Turns a tuning entry into a CharacterRig on a given body. BuildRigLook adds the component first,
 * then reads colours over the rig's own values, while BuildOf maps the build name to its enum.
 */
#include "scenes/common/rig_look.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/character_rig.h"

namespace rr {

namespace {
// The match is exact and case-sensitive: "Slim" gives Slim, but "slim" falls through to Humanoid.
RigBuild BuildOf(const std::string& name) {
  if (name == "Stocky") return RigBuild::Stocky;
  if (name == "Slim") return RigBuild::Slim;
  if (name == "Creature") return RigBuild::Creature;
  return RigBuild::Humanoid;
}
}  // namespace

CharacterRig* BuildRigLook(GameObject& body, const layout::Json& look, float height) {
  auto* rig = body.AddComponent<CharacterRig>();
  rig->build = BuildOf(layout::String(look, "build", "Humanoid"));
  rig->height = height;
  // The current colour is the fallback, so the component must exist before these reads.
  rig->shirtColor = layout::Colour(look, "shirt", rig->shirtColor);
  rig->pantsColor = layout::Colour(look, "pants", rig->pantsColor);
  rig->skinColor = layout::Colour(look, "skin", rig->skinColor);
  rig->hairColor = layout::Colour(look, "hair", rig->hairColor);
  rig->shoeColor = layout::Colour(look, "shoes", rig->shoeColor);
  rig->accentColor = layout::Colour(look, "accent", rig->accentColor);
  rig->headwear = layout::String(look, "headwear", "");
  return rig;
}

}  // namespace rr
