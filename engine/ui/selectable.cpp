/*
 * Counts the left-button presses held on the widget and derives its tint from that count and from
 * whether it can react.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/ui/pointer_event_data.h"

namespace rr {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

Color Selectable::CurrentTint() const {
  // Disabled is tested first, so a widget made non-interactable while held shows the disabled
  // colour.
  Color c = !IsInteractable() ? colors.disabledColor : isPressed() ? colors.pressedColor : colors.normalColor;
  float m = colors.colorMultiplier;
  return {Mathf::Clamp01(c.r * m), Mathf::Clamp01(c.g * m), Mathf::Clamp01(c.b * m), Mathf::Clamp01(c.a * m)};
}

void Selectable::OnDisable() { pressCount_ = 0; }

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button == PointerButton::Left) ++pressCount_;
}

void Selectable::OnPointerUp(PointerEventData& e) {
  // The floor absorbs a release whose press OnDisable already cleared; a count of -1 would hide
  // the next press.
  if (e.button == PointerButton::Left) pressCount_ = std::max(pressCount_ - 1, 0);
}

void Selectable::Describe(Inspector& in) const {
  in.Field("enabled", enabled());
  in.Field("interactable", interactable);
  in.Field("isPressed", isPressed());
}

}  // namespace rr
