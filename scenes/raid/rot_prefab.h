#pragma once
// A rot of data/rot_catalogue.json as a scene object: its body with face, feet and cap (bobbing
// at rest, walking while its animator's "IsMove" is set), the trigger the steal search finds,
// the outline, its own small animator, the PickableObject and the floating label with its
// name, price and earnings.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/mesh_renderer.h"
#include "game/foundation/gameplay_enums.h"
#include "game/raid/items/lootable_item_data.h"
#include "scenes/common/layout_json.h"

namespace rr {

class HomeBaseZone;
class PickableObject;
class Transform;

// One rot kind: its data and its look, a body with a face, little feet and perhaps a cap.
struct RotKind {
  std::string id;
  std::shared_ptr<const LootableItemData> data;
  PrimitiveType shape = PrimitiveType::Sphere;
  Color color = Color::white();
  Vector3 size{0.5f};  // full extents of the body, metres
  int eyes = 2;        // 1 to 3
  bool fangs = false;  // two teeth instead of a mouth
  std::optional<PrimitiveType> cap;  // a hat or stalk on top
  Color capColor = Color::white();
  float glow = 0;      // 0..1: how much the body shines (the rare ones)
};

// The catalogue from data/rot_catalogue.json, in file order; an entry without an id is skipped.
const std::vector<RotKind>& RotCatalogue();
// The kind with that id; null, with a warning unless id is empty, when there is none.
const RotKind* FindRot(const std::string& id);

// The controller every rot carries: the bool "IsMove", walking or standing.
AnimatorControllerPtr ItemAnimatorController();

PickableObject* BuildRot(const RotKind& kind, const std::string& name, Transform* parent, const Vector3& position,
                         ItemAcquisitionType type);

// The rots a base starts with, one per id in slot order, offered for a video; an unknown id
// leaves its slot's entry empty.
void StockBase(HomeBaseZone& zone, const layout::Json& ids, const std::string& prefix);

}  // namespace rr
