#pragma once
// What a pointer event tells its handler (OnPointerDown, OnDrag, OnPointerUp,
// OnPointerClick). One record lives per pointer from its press to its release, so a handler
// may compare positions across events; do not keep a reference past the call.
#include "engine/core/game_object.h"
#include "engine/math/vector.h"

namespace rr {

class Camera;

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
  // Touches use their finger id; the mouse uses -1 (left), -2 (right), -3 (middle).
  int pointerId = -1;
  PointerButton button = PointerButton::Left;
  Vector2 position{0.0f};       // screen pixels, this event
  Vector2 delta{0.0f};          // movement since the previous event of this pointer
  Vector2 pressPosition{0.0f};  // where the press happened
  Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
  Ref<GameObject> rawPointerPress;  // the widget hit by the press
  Ref<GameObject> pointerDrag;      // the object that receives OnDrag
  Ref<GameObject> pointerCurrentRaycast;  // the topmost widget under the pointer at the press or release
  Ref<Camera> pressEventCamera;  // the camera of the pressed widget's canvas; empty for overlays
  bool eligibleForClick = false;
  bool dragging = false;         // moved past the drag threshold since the press
  float clickTime = 0;           // unscaled time of the last click of this pointer
  int clickCount = 0;

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace rr
