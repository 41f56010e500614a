#pragma once
// Desktop help for the HUD: a key presses the first of its buttons that is shown and
// interactable, exactly as a tap on it would (Space attacks, E takes, Q sells, Escape opens
// and closes the settings).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/platform/key_code.h"

namespace rr {

class Button;

class ButtonKeyShortcut final : public Behaviour {
 public:
  KeyCode key = KeyCode::None;
  std::vector<Ref<Button>> buttons;  // tried in order

  void Update() override;
  void Describe(Inspector& in) const override;
};

}  // namespace rr
