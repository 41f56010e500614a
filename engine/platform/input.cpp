/*
 * Answers the game's input questions by asking the current world's InputSystem, and turns touch
 * phases into names. It keeps no state, so the answers follow whichever world is current.
 */
#include "engine/platform/input.h"

#include "engine/platform/input_system.h"

namespace rr {

const char* ToString(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  // Reached only for a value outside the enum.
  return "Began";
}

int Input::touchCount() { return static_cast<int>(InputSystem::Current().touches().size()); }

Touch Input::GetTouch(int index) {
  const auto& t = InputSystem::Current().touches();
  // With two touches, 0 and 1 are valid while -1 and 2 are not. The sign is tested before the cast
  // below, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
  return t[static_cast<std::size_t>(index)];
}

// A reference, so a caller that wants the touches past the next latch must copy them.
const std::vector<Touch>& Input::touches() { return InputSystem::Current().touches(); }
bool Input::GetMouseButton(int button) { return InputSystem::Current().MouseHeld(button); }
bool Input::GetMouseButtonDown(int button) { return InputSystem::Current().MouseDown(button); }
bool Input::GetMouseButtonUp(int button) { return InputSystem::Current().MouseUp(button); }
Vector2 Input::mousePosition() { return InputSystem::Current().mousePosition(); }
Vector2 Input::mouseScrollDelta() { return InputSystem::Current().mouseScrollDelta(); }
bool Input::GetKey(KeyCode key) { return InputSystem::Current().KeyHeld(key); }
bool Input::GetKeyDown(KeyCode key) { return InputSystem::Current().KeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return InputSystem::Current().KeyUp(key); }
// Touches do not count here: AnyHeld and AnyDown look at mouse buttons and keys only.
bool Input::anyKey() { return InputSystem::Current().AnyHeld(); }
bool Input::anyKeyDown() { return InputSystem::Current().AnyDown(); }
bool Input::touchSupported() { return InputSystem::Current().touchSupported; }
bool Input::multiTouchEnabled() { return InputSystem::Current().multiTouchEnabled; }

}  // namespace rr
