#pragma once
// Turns SDL's events (and the runner's scripted pointer and keys) into the engine's input.
//
// The mouse is one finger: the left button presses finger 0 (and only that, so the event
// system sees one pointer and a click is one click); the pointer position follows the mouse.
// The right and middle buttons read as mouse buttons 1 and 2. The wheel and a right-button drag stand in
// for two fingers: the wheel spreads or closes a pinch around the pointer, a right drag moves
// both fingers together (a pan). Real touches pass through as fingers from 1 up. SDL makes
// mouse events out of touches and touches out of the mouse; those copies are dropped, so a
// tap is one action whatever the touch hints say.
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include <SDL.h>

#include "engine/math/vector.h"
#include "engine/platform/key_code.h"

namespace rr {

class InputSystem;

// The engine's code for an SDL key; None for keys the game has no code for.
KeyCode KeyCodeOf(SDL_Keycode key);

class InputMapper {
 public:
  static constexpr int kPointerFinger = 0;
  static constexpr int kGestureFingerA = 100;
  static constexpr int kGestureFingerB = 101;
  static constexpr float kGestureHalfSpan = 120;     // screen pixels from the pointer to each finger
  static constexpr float kPinchPixelsPerStep = 10;   // spread per wheel step: a metre at the raid's pinch speed
  static constexpr int kPinchIdleFrames = 10;        // frames without wheel before the pinch lifts

  explicit InputMapper(InputSystem& input) : input_(&input) {}
  void SetInputSystem(InputSystem& input) { input_ = &input; }

  // Window coordinates (SDL's, top-left origin, in window units) to screen pixels (bottom-left
  // origin, in drawable pixels: on a high-DPI display the two differ).
  void SetWindowGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  Vector2 WindowToScreen(float x, float y) const;

  // True when the event was input and has been fed.
  bool Handle(const SDL_Event& event);
  // Once before every frame: moves and lifts the wheel's pinch.
  void BeginFrame();

  // The primary pointer in screen pixels (the runner's taps and drags use these too).
  void PointerDown(Vector2 screen);
  void PointerMove(Vector2 screen);
  void PointerUp(Vector2 screen);
  void Key(std::string_view sdlName, bool down);
  // Focus lost: lift every finger, button and key.
  void ReleaseAll();

  bool pinchActive() const { return pinch_; }
  bool panActive() const { return pan_; }

 private:
  void GestureDown(Vector2 centre, float halfSpan);
  void GestureMove(Vector2 centre, float halfSpan);
  void GestureUp();
  int FingerFor(SDL_FingerID id, bool create);

  InputSystem* input_;
  float scaleX_ = 1, scaleY_ = 1;
  int drawableWidth_ = 1480, drawableHeight_ = 720;
  bool pointerDown_ = false;
  Vector2 pointer_{0.0f};
  // Wheel pinch and right-drag pan share the two gesture fingers.
  bool pinch_ = false, pan_ = false;
  Vector2 gestureCentre_{0.0f};
  float pinchSpan_ = kGestureHalfSpan, pinchFedSpan_ = kGestureHalfSpan;
  int pinchIdle_ = 0;
  bool pinchLanding_ = false;
  std::unordered_map<SDL_FingerID, int> fingers_;
  int nextFinger_ = 1;
};

}  // namespace rr
