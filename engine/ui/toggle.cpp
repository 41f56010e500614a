/*
 * Flips a stored state on a left click and enables the check graphic to match before listeners are
 * told.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/pointer_event_data.h"

namespace rr {

void Toggle::Awake() {
  Selectable::Awake();
  // Set ignores an unchanged state, so the initial one has to be applied to the graphic here.
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button == PointerButton::Left && IsInteractable()) Set(!isOn_, true);
}

void Toggle::Describe(Inspector& in) const {
  Selectable::Describe(in);
  in.Field("isOn", isOn_);
}

}  // namespace rr
