#pragma once
// A push button: onClick runs when a pointer goes down and comes up on the button while it is
// interactable (a press that leaves it and is released elsewhere is no click).
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace rr {

class Button final : public Selectable {
 public:
  UiEvent<> onClick;
  // The button's attention animation (a pulse) is shown while set.
  bool attentionAnimation = false;

  // What a click does, without a pointer (the runner's "click", keyboard shortcuts): runs
  // onClick when interactable and active. False when it did nothing.
  bool Press();

  void OnPointerClick(PointerEventData& e) override;
  void Describe(Inspector& in) const override;
};

}  // namespace rr
