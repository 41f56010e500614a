#pragma once
// An on/off switch flipped by a click. onValueChanged runs when isOn actually changes; the
// check graphic is shown exactly while on.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace rr {

class Toggle final : public Selectable {
 public:
  UiEvent<bool> onValueChanged;
  Ref<Graphic> graphic;  // the check mark

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void Awake() override;
  void OnPointerClick(PointerEventData& e) override;
  void Describe(Inspector& in) const override;

 private:
  void Set(bool on, bool notify);
  bool isOn_ = true;
};

}  // namespace rr
