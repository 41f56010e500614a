/*
 * Finds where to click a widget, moves objects and forwards axis values. The first two answer with
 * a CommandResult that carries the reason for a refusal. Axis values go through one shared setter
 * that has to be installed first; until then they are dropped with a warning.
 */
#include "runtime/widget_actions.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace rr {
namespace {

// Built on first use, so it is ready even for a caller that runs during static initialisation.
VirtualAxisSetter& AxisSetter() {
  static VirtualAxisSetter setter;
  return setter;
}

}  // namespace

CommandResult WidgetClickPoint(GameObject& widget, Vector2& position) {
  if (!widget.activeInHierarchy()) return CommandResult::Fail("not shown (inactive)");
  auto* rect = widget.GetComponent<RectTransform>();
  Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!rect || !canvas) return CommandResult::Fail("not a widget on a canvas");
  if (Canvas* root = canvas->rootCanvas(); !root || !root->isActiveAndEnabled())
    return CommandResult::Fail("not shown (its canvas is off)");
  // A widget without a Selectable passes, so a plain image can be a click target too.
  if (auto* s = widget.GetComponent<Selectable>(); s && !s->IsInteractable())
    return CommandResult::Fail("not interactable");
  const Rect r = rect->GetScreenRect();
  if (r.width <= 0 || r.height <= 0) return CommandResult::Fail("not on screen");
  position = r.center();
  return CommandResult::Ok();
}

CommandResult WarpObject(GameObject& object, const Vector3& position) {
  // An object whose agent is disabled moves by its transform, like one without an agent. A failed
  // warp does not fall back on the transform.
  if (auto* agent = object.GetComponent<NavMeshAgent>(); agent && agent->isActiveAndEnabled()) {
    if (!agent->Warp(position)) return CommandResult::Fail("warp: no navigation mesh near that point");
    return CommandResult::Ok();
  }
  object.transform()->SetPosition(position);
  return CommandResult::Ok();
}

void SetVirtualAxisSetter(VirtualAxisSetter setter) { AxisSetter() = std::move(setter); }

void SetVirtualAxis(std::string_view name, float value) {
  if (AxisSetter())
    AxisSetter()(name, value);
  else
    Debug::LogWarning("axis " + std::string(name) + ": this build has no virtual axes");
}

}  // namespace rr
