#pragma once
// The checkpoint's tuning files, each parsed once: data/checkpoint_layout.json (the yard, the
// route, the characters, the camera poses, the HUD, the sounds) and data/checkpoint_goods.json
// (the honest and the stolen goods). An unreadable file logs one error and reads as empty. And
// the small readers the checkpoint's builders share.
#include <string>

#include "engine/math/quaternion.h"
#include "scenes/common/layout_json.h"
#include "scenes/common/scene_widgets.h"

namespace rr {
class GameObject;
class Transform;
}  // namespace rr

namespace rr::checkpoint {

const layout::Json& CheckpointLayout();
const layout::Json& CheckpointGoods();

// A widget's place from the HUD section ("anchor", "position", "size"), or fallback.
WidgetPlace HudPlace(const layout::Json& hud, const char* name, WidgetPlace fallback);
// "position" and "heading" (yaw degrees) of an entry.
Vector3 PositionOf(const layout::Json& j, Vector3 fallback);
Quaternion HeadingOf(const layout::Json& j, float fallback = 0);
// An empty object at a world pose, for places the characters walk to.
Transform* Marker(const std::string& name, Transform* parent, const Vector3& position, const Quaternion& rotation);

}  // namespace rr::checkpoint
