/*
 * Turns a left click, or a direct call to Press, into onClick, provided the button is interactable
 * at that moment.
 */
#include "engine/ui/button.h"

#include "engine/ui/pointer_event_data.h"

namespace rr {

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(PointerEventData& e) {
  // Press's result is dropped: a click it refuses has no effect here.
  if (e.button == PointerButton::Left) Press();
}

void Button::Describe(Inspector& in) const {
  Selectable::Describe(in);
  in.Field("attentionAnimation", attentionAnimation);
  in.Field("onClickPersistent", onClick.GetPersistentEventCount());
  in.Field("onClickRuntime", onClick.GetRuntimeListenerCount());
}

}  // namespace rr
