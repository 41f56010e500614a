/*
 * Gives the scene builders access to the two checkpoint layout files and small readers that turn
 * their entries into places, positions and rotations, each with a fallback from the caller.
 */
#include "scenes/checkpoint/checkpoint_data.h"

#include "engine/core/game_object.h"

namespace rr::checkpoint {

using layout::Json;

const Json& CheckpointLayout() { return layout::File("checkpoint_layout.json"); }
const Json& CheckpointGoods() { return layout::File("checkpoint_goods.json"); }

WidgetPlace HudPlace(const Json& hud, const char* name, WidgetPlace fallback) {
  const Json& j = layout::Member(hud, name);
  // Each part has its own fallback, so an entry can change the size alone and keep the anchor and
  // position.
  return {layout::Vec2(j, "anchor", fallback.anchor), layout::Vec2(j, "position", fallback.position),
          layout::Vec2(j, "size", fallback.size)};
}

Vector3 PositionOf(const Json& j, Vector3 fallback) { return layout::Vec3(j, "position", fallback); }

// Only the turn about the y axis is read; the other two angles stay 0.
Quaternion HeadingOf(const Json& j, float fallback) { return Euler(0, layout::Number(j, "heading", fallback), 0); }

Transform* Marker(const std::string& name, Transform* parent, const Vector3& position, const Quaternion& rotation) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform()->SetPositionAndRotation(position, rotation);
  return g->transform();
}

}  // namespace rr::checkpoint
