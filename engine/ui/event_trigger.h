#pragma once
// Pointer clicks on a widget that is not a button (a label that selects itself when tapped):
// onPointerClick runs for each left-button or touch click the object receives. The widget must
// take pointer hits (raycastTarget) for clicks to reach it.
#include "engine/core/component.h"
#include "engine/ui/ui_event.h"

namespace rr {

class EventTrigger final : public Behaviour {
 public:
  UiEvent<> onPointerClick;

  void OnPointerClick(PointerEventData& e) override;
  void Describe(Inspector& in) const override;
};

}  // namespace rr
