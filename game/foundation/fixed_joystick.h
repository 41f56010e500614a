#pragma once
// The on-screen joystick at a fixed place: a round base with a knob that follows the finger.
// It publishes its deflection as the "Horizontal" and "Vertical" axes of InputSystemSimulator
// (each -1..1, right and up positive): on the press and every drag, and 0 on both when the
// finger lifts. Leaving a scene while it is held leaves the last deflection in the table.
//
// Desktop players steer with WASD or the arrow keys while no finger holds the stick: the keys
// deflect it fully (diagonals at length 1) and it springs back, writing 0, when they are let go.
//
// Deflection = finger offset from the base centre over the base radius, clamped to length 1,
// then zero inside deadZone. With snapping, an axis reads -1, 0 or 1: ±1 while the direction
// leans more than 22.5° towards it, 0 otherwise (eight directions with both on). The knob
// shows the deflection before snapping, at up to handleRange base radii from the centre.
#include <optional>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace rr {

class Camera;
class RectTransform;

enum class AxisOptions { Both, Horizontal, Vertical };

class FixedJoystick : public Behaviour {
 public:
  static constexpr const char* HorizontalAxis = "Horizontal";
  static constexpr const char* VerticalAxis = "Vertical";

  Ref<RectTransform> background;  // the base; its rectangle sets the radius
  Ref<RectTransform> handle;      // the knob, a child of the base
  float handleRange = 1;          // knob travel in base radii
  float deadZone = 0;             // deflections shorter than this read 0 (0..1)
  AxisOptions axisOptions = AxisOptions::Both;
  bool snapX = false;
  bool snapY = false;
  bool keyboardSteering = true;   // WASD and arrow keys while no finger holds the stick

  // A joystick with a base of the given diameter (canvas units) and a knob of half that,
  // under parent (a widget on a canvas).
  static FixedJoystick* Create(RectTransform* parent, float diameter = 360);

  float Horizontal() const { return output_.x; }
  float Vertical() const { return output_.y; }
  Vector2 Direction() const { return output_; }
  bool isHeld() const { return pointerId_.has_value(); }

  void Update() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void Describe(Inspector& in) const override;

 private:
  RectTransform* Base() const;
  // Deflection -> axes and knob, by the one rule for fingers and keys.
  void Deflect(Vector2 input);
  void Release();
  void FollowPointer(const PointerEventData& eventData);
  Vector2 KeyboardInput() const;
  float Snapped(float value, float otherValue) const;

  Vector2 input_{0.0f};   // after clamping and the dead zone, before snapping
  Vector2 output_{0.0f};  // what the axes read
  std::optional<int> pointerId_;
  bool keysDeflecting_ = false;
};

}  // namespace rr
