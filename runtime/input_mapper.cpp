/*
 * Translates SDL events into engine touches, mouse state and keys. Positions become screen pixels
 * first; the left button then goes through PointerDown, PointerMove and PointerUp, which scripted
 * input calls directly. The wheel and the right button drive two made-up fingers through the
 * Gesture methods, and only one of them may hold those at a time. Handle merely sets the span a
 * pinch should reach; BeginFrame feeds it to the engine, so it must run once before each tick.
 */
#include "runtime/input_mapper.h"

#include <algorithm>

#include "engine/platform/input_system.h"

namespace rr {

void InputMapper::SetWindowGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // A window of size zero gives a scale of 1 instead of a division by zero.
  scaleX_ = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
  scaleY_ = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
  drawableWidth_ = std::max(1, drawableWidth);
  drawableHeight_ = std::max(1, drawableHeight);
}

Vector2 InputMapper::WindowToScreen(float x, float y) const {
  // Scales, then flips y. With a 740x360 window on a 1480x720 drawable the scale is 2, so (100,
  // 50) becomes (200, 620).
  return {x * scaleX_, static_cast<float>(drawableHeight_) - y * scaleY_};
}

void InputMapper::PointerDown(Vector2 p) {
  // A second press without a release lifts the finger where it last was, so the engine gets a
  // matching up for each down.
  if (pointerDown_) PointerUp(pointer_);
  pointerDown_ = true;
  pointer_ = p;
  input_->MouseMove(p);
  input_->TouchDown(kPointerFinger, p);
}

void InputMapper::PointerMove(Vector2 p) {
  pointer_ = p;
  input_->MouseMove(p);
  if (pointerDown_) input_->TouchMove(kPointerFinger, p);
}

void InputMapper::PointerUp(Vector2 p) {
  pointer_ = p;
  input_->MouseMove(p);
  // A release with no press before it, as after ReleaseAll, still moves the mouse but lifts no
  // finger.
  if (!pointerDown_) return;
  pointerDown_ = false;
  input_->TouchUp(kPointerFinger, p);
}

void InputMapper::Key(std::string_view name, bool down) { input_->Key(KeyFromName(name), down); }

KeyCode KeyCodeOf(SDL_Keycode key) {
  // The offsets work because letters, digits and F1 to F12 run without gaps in SDL and are
  // expected to do so in KeyCode: SDLK_c is SDLK_a + 2 and becomes KeyCode::A + 2.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    default: return KeyCode::None;
  }
}

// The mapper forgets its own presses as well, so a button release that arrives later does not lift
// the same finger twice. Finger numbering goes on from where it was.
void InputMapper::ReleaseAll() {
  pointerDown_ = false;
  pinch_ = pan_ = false;
  fingers_.clear();
  input_->ReleaseAll();
}

// The second argument is the distance from the centre to each finger, half the gap between them: a
// centre at x = 500 with 120 puts them at 380 and 620.
void InputMapper::GestureDown(Vector2 c, float half) {
  gestureCentre_ = c;
  input_->TouchDown(kGestureFingerA, c - Vector2(half, 0));
  input_->TouchDown(kGestureFingerB, c + Vector2(half, 0));
}

void InputMapper::GestureMove(Vector2 c, float half) {
  gestureCentre_ = c;
  input_->TouchMove(kGestureFingerA, c - Vector2(half, 0));
  input_->TouchMove(kGestureFingerB, c + Vector2(half, 0));
}

void InputMapper::GestureUp() {
  // Uses the span last fed, not the one the wheel asked for, so the fingers lift where the engine
  // last saw them. A pan sets pinchFedSpan_ at its start for this reason.
  input_->TouchUp(kGestureFingerA, gestureCentre_ - Vector2(pinchFedSpan_, 0));
  input_->TouchUp(kGestureFingerB, gestureCentre_ + Vector2(pinchFedSpan_, 0));
}

// Does one step per frame: land, move or count towards the lift. After one wheel step up, the
// first call only lets the fingers land at 120, the second moves them to 130, the next nine wait
// and the tenth after the move lifts them. Further wheel steps restart the count.
void InputMapper::BeginFrame() {
  if (!pinch_) return;
  if (pinchLanding_) {
    // The fingers land this frame; the span moves from the next, so the pinch is seen to begin.
    pinchLanding_ = false;
  } else if (pinchSpan_ != pinchFedSpan_) {
    pinchFedSpan_ = pinchSpan_;
    GestureMove(gestureCentre_, pinchFedSpan_);
    pinchIdle_ = 0;
  } else if (++pinchIdle_ >= kPinchIdleFrames) {
    GestureUp();
    pinch_ = false;
  }
}

// Gives SDL's finger ids small numbers from 1 to 99. An unknown id yields -1 unless create is set,
// so moves and lifts of a finger whose press was not seen are dropped.
int InputMapper::FingerFor(SDL_FingerID id, bool create) {
  auto it = fingers_.find(id);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  // Ids stay below the gesture fingers; they wrap rather than collide after long sessions.
  if (nextFinger_ >= kGestureFingerA) nextFinger_ = 1;
  return fingers_[id] = nextFinger_++;
}

bool InputMapper::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // a copy of a touch
      const Vector2 p = WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // Moves by the distance from the previous pointer position, so it has to come before
      // PointerMove overwrites pointer_.
      if (pan_) GestureMove(gestureCentre_ + (p - pointer_), kGestureHalfSpan);
      PointerMove(p);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const Vector2 p = WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.button.button == SDL_BUTTON_LEFT) {
        down ? PointerDown(p) : PointerUp(p);
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        input_->MouseMove(p);
        input_->MouseButton(1, down);
        // A pan does not start during a pinch, since both use the same two fingers; the engine
        // still gets the button itself.
        if (down && !pan_ && !pinch_) {
          pan_ = true;
          pinchFedSpan_ = kGestureHalfSpan;
          GestureDown(p, kGestureHalfSpan);
        } else if (!down && pan_) {
          GestureUp();
          pan_ = false;
        }
        pointer_ = p;
      } else if (e.button.button == SDL_BUTTON_MIDDLE) {
        input_->MouseButton(2, down);
      }
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      float steps = static_cast<float>(e.wheel.y);
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      input_->MouseScroll(Vector2(static_cast<float>(e.wheel.x), steps));
      // The engine has the scroll by now; what follows is only the pinch. A purely sideways wheel
      // starts none, and a pan in progress keeps the fingers.
      if (steps == 0 || pan_) return true;
      if (!pinch_) {
        pinch_ = true;
        // A new pinch starts from the standard span. From 120, one step up asks for 130, while
        // twelve steps down would reach 0 and are held at 10. Several wheel events within a frame
        // add up in pinchSpan_.
        pinchSpan_ = pinchFedSpan_ = kGestureHalfSpan;
        pinchIdle_ = 0;
        pinchLanding_ = true;
        GestureDown(pointer_, pinchFedSpan_);
      }
      // Wheel up spreads the fingers (zoom in), down closes them, never through each other.
      pinchSpan_ = std::max(10.0f, pinchSpan_ + steps * kPinchPixelsPerStep);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // a copy of the mouse
      // Touch positions are fractions of the window.
      const Vector2 screen(e.tfinger.x * static_cast<float>(drawableWidth_),
                           static_cast<float>(drawableHeight_) * (1.0f - e.tfinger.y));
      const int finger = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (finger < 0) return true;
      if (e.type == SDL_FINGERDOWN) {
        input_->TouchDown(finger, screen);
      } else if (e.type == SDL_FINGERMOTION) {
        input_->TouchMove(finger, screen);
      } else {
        input_->TouchUp(finger, screen);
        // Forgotten once lifted, so a later touch that reuses the SDL id gets a new number.
        fingers_.erase(e.tfinger.fingerId);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Key repeats count as handled but are not passed on, so a held key is one press.
      if (e.key.repeat) return true;
      input_->Key(KeyCodeOf(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      return true;
    default:
      return false;
  }
}

}  // namespace rr
