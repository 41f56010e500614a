#pragma once
// The game's view of the device input for the current frame: touches, mouse, keys. The state
// is latched once per frame (frame step 4, before the screen widgets' pointer events) from what
// the runtime or a test fed into the world's InputSystem, so every reader in a frame sees the
// same values. Positions are screen pixels (see Screen).
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "engine/platform/key_code.h"

namespace rr {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0.0f};
  Vector2 deltaPosition{0.0f};  // movement since the previous frame; zero on Began
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

const char* ToString(TouchPhase phase);

class Input {
 public:
  // Touches on the screen this frame, in the order the fingers went down. A finger that
  // lifted shows once more with Ended (or Canceled) and is gone the frame after.
  static int touchCount();
  // A default Touch for an index out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  // Buttons 0 left, 1 right, 2 middle. Down and Up are true in the one frame the change is
  // seen; a press and release between two frames reads as Down in one frame and Up in the
  // next, so no press is lost.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  static Vector2 mouseScrollDelta();  // wheel steps this frame, y up

  // Keys, with the same edge rules as the mouse buttons. Game code asks by code; the name
  // forms ("W", "Space", "Left Shift", see KeyName) are for scripts and tools, and read false
  // for a name that is no key.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetKey(std::string_view name) { return GetKey(KeyFromName(name)); }
  static bool GetKeyDown(std::string_view name) { return GetKeyDown(KeyFromName(name)); }
  static bool GetKeyUp(std::string_view name) { return GetKeyUp(KeyFromName(name)); }
  static bool anyKey();      // a key or mouse button is held
  static bool anyKeyDown();  // a key or mouse button went down this frame

  static bool touchSupported();
  static bool multiTouchEnabled();
};

}  // namespace rr
