#pragma once
// What the runner's click, warp and axis commands do to the scene.
#include <functional>
#include <string_view>

#include "engine/math/vector.h"
#include "runtime/script_host.h"

namespace rr {

class GameObject;

// The screen point at the centre of a widget's rectangle. Failed when the object is not
// active, has no rectangle on a shown canvas, or its button is not interactable.
CommandResult WidgetClickPoint(GameObject& widget, Vector2& position);
// Moves the object; a navigation agent is warped so it stays on its mesh.
CommandResult WarpObject(GameObject& object, const Vector3& position);

// The game's table of virtual axes lives above the runtime; the app hands it in.
using VirtualAxisSetter = std::function<void(std::string_view name, float value)>;
void SetVirtualAxisSetter(VirtualAxisSetter setter);
void SetVirtualAxis(std::string_view name, float value);

}  // namespace rr
