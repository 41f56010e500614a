/*
 * Passes left clicks on to the onPointerClick event and ignores other buttons; the inspector is
 * shown only the listener counts.
 */
#include "engine/ui/event_trigger.h"

#include "engine/ui/pointer_event_data.h"

namespace rr {

void EventTrigger::OnPointerClick(PointerEventData& e) {
  if (e.button == PointerButton::Left) onPointerClick.Invoke();
}

void EventTrigger::Describe(Inspector& in) const {
  in.Field("onPointerClickPersistent", onPointerClick.GetPersistentEventCount());
  in.Field("onPointerClickRuntime", onPointerClick.GetRuntimeListenerCount());
}

}  // namespace rr
