/*
 * Lets a key stand in for a tap by offering the key-down to its buttons in list order.
 */
#include "game/foundation/button_key_shortcut.h"

#include "engine/platform/input.h"
#include "engine/ui/button.h"

namespace rr {

void ButtonKeyShortcut::Update() {
  if (key == KeyCode::None || !Input::GetKeyDown(key)) return;
  // A button that refuses the press passes it on to the next; returning after the first success
  // keeps one stroke from pressing two.
  for (const auto& ref : buttons)
    if (Button* button = ref.get(); button && button->Press()) return;
}

void ButtonKeyShortcut::Describe(Inspector& in) const {
  in.Field("key", std::string(KeyName(key)));
  in.BeginArray("buttons");
  for (const auto& b : buttons) in.Field("", b);
  in.EndArray();
}

}  // namespace rr
