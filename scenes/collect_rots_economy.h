#pragma once
// The raid's economy in "CollectRots": the rot kinds of data/rot_catalogue.json, the slots,
// gates and lock timer of the player's base, three enemy bases stocked with rots (each owned by
// a guard stand-in until the guards arrive), rewarded rots on open ground, a market strip of
// rots that walk home when bought, and the coin fly effect on the HUD.
//
// Call it while the scene is being built, after the player's base, the first character and the
// HUD exist and before the navigation mesh is baked.
#include <memory>
#include <string>
#include <vector>

#include "game/raid/items/lootable_item_data.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/mesh_renderer.h"

namespace rr {

class HomeBaseZone;
class PlayerCharacterController;
class Transform;
class UiManager;

// One rot kind: its data and its look.
struct RotKind {
  std::string id;
  std::shared_ptr<const LootableItemData> data;
  PrimitiveType shape = PrimitiveType::Sphere;
  Color color = Color::white();
  Vector3 size{0.5f};  // full extents of the body, metres
};

// The catalogue from data/rot_catalogue.json, in file order; an entry without an id is skipped.
const std::vector<RotKind>& RotCatalogue();

void BuildRaidEconomy(HomeBaseZone& playerBase, PlayerCharacterController& player, UiManager& hud, Transform& env);

}  // namespace rr
