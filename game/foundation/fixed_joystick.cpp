/*
 * Turns a finger's position or the held keys into one deflection, which sets the two named axes
 * and the knob. Pointer events claim the stick for a single finger, and Update reads keys only
 * while no finger holds it. Both ways end in Deflect, and letting go ends in Release, which writes
 * zeros. The held pointer id and the keys flag decide who steers and who still owes a release.
 */
#include "game/foundation/fixed_joystick.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/foundation/input_system_simulator.h"

namespace rr {
namespace {

// An axis snaps to ±1 while the direction leans more than 22.5° towards it.
constexpr float kSnapLean = 0.38268343f;  // sin 22.5°

const char* AxisOptionsName(AxisOptions o) {
  switch (o) {
    case AxisOptions::Both: return "Both";
    case AxisOptions::Horizontal: return "Horizontal";
    case AxisOptions::Vertical: return "Vertical";
  }
  return "Both";
}

}  // namespace

FixedJoystick* FixedJoystick::Create(RectTransform* parent, float diameter) {
  RectTransform* base = RectTransform::Create("FixedJoystick", parent);
  base->SetSizeDelta({diameter, diameter});
  base->gameObject()->AddComponent<Image>()->color = Color(1, 1, 1, 0.35f);
  RectTransform* knob = RectTransform::Create("Handle", base);
  knob->SetSizeDelta({diameter * 0.5f, diameter * 0.5f});
  knob->gameObject()->AddComponent<Image>()->color = Color(1, 1, 1, 0.8f);  // its touches go to the base
  auto* joystick = base->gameObject()->AddComponent<FixedJoystick>();
  joystick->background = base;
  joystick->handle = knob;
  return joystick;
}

// Falls back to the joystick's own rectangle when no background is wired.
RectTransform* FixedJoystick::Base() const {
  if (RectTransform* b = background.get()) return b;
  return GetComponent<RectTransform>();
}

// --- fingers ---------------------------------------------------------------------------------

void FixedJoystick::OnPointerDown(PointerEventData& e) {
  if (pointerId_ || e.button != PointerButton::Left) return;  // one finger steers; other buttons do not
  pointerId_ = e.pointerId;
  // The finger takes over from the keys, and its own lift writes the zeros.
  keysDeflecting_ = false;
  FollowPointer(e);
}

void FixedJoystick::OnDrag(PointerEventData& e) {
  // An empty pointerId_ equals no id, so drags are ignored both from other fingers and after
  // OnDisable has let go.
  if (pointerId_ == e.pointerId) FollowPointer(e);
}

void FixedJoystick::OnPointerUp(PointerEventData& e) {
  if (pointerId_ != e.pointerId) return;
  pointerId_.reset();
  Release();
}

void FixedJoystick::FollowPointer(const PointerEventData& e) {
  RectTransform* base = Base();
  if (!base) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*base, e.position, e.pressEventCamera.get(), local))
    return;
  const Rect r = base->rect();
  // Guards the division by the radius below; written as a negated test, it also turns away NaN
  // sizes.
  if (!(r.width > 0 && r.height > 0)) return;
  const Vector2 radius(r.width * 0.5f, r.height * 0.5f);
  // Measured from the rectangle's centre, so the pivot does not matter. On a base 360 wide the
  // radius is 180, and a finger 90 to the right gives (0.5, 0).
  Deflect((local - r.center()) / radius);
}

// --- keys ------------------------------------------------------------------------------------

Vector2 FixedJoystick::KeyboardInput() const {
  Vector2 k(0.0f);
  if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) k.x += 1;
  if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow)) k.x -= 1;
  if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow)) k.y += 1;
  if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow)) k.y -= 1;
  return k;
}

void FixedJoystick::Update() {
  if (!keyboardSteering || pointerId_) return;
  const Vector2 keys = KeyboardInput();
  // Opposite keys cancel to 0 and count as no key, so holding A and D together springs the stick
  // back.
  if (keys.x != 0 || keys.y != 0) {
    keysDeflecting_ = true;
    Deflect(Normalized(keys));
  } else if (keysDeflecting_) {
    // The flag makes the release happen once, so an idle keyboard does not write zeros over the
    // axes every frame.
    keysDeflecting_ = false;
    Release();
  }
}

// --- the one rule ----------------------------------------------------------------------------

float FixedJoystick::Snapped(float value, float otherValue) const {
  const float length = std::sqrt(value * value + otherValue * otherValue);
  if (length <= 0) return 0;
  // Compares the axis's share of the length, so only direction matters. For (0.9, 0.3) the shares
  // are about 0.95 and 0.32: x snaps to 1 and y to 0.
  return std::fabs(value) / length > kSnapLean ? (value > 0 ? 1.0f : -1.0f) : 0.0f;
}

void FixedJoystick::Deflect(Vector2 in) {
  // A NaN would pass through the comparisons below and reach the axes and the knob.
  if (!IsFinite(in)) in = Vector2(0.0f);
  // The unused axis goes before the length is taken, so it neither shortens the other one nor
  // helps it out of the dead zone.
  if (axisOptions == AxisOptions::Horizontal) in.y = 0;
  if (axisOptions == AxisOptions::Vertical) in.x = 0;
  const float length = Magnitude(in);
  if (length > 1) in /= length;
  // Uses the length from before the clamp. Values outside the zone are not rescaled: with deadZone
  // 0.2, 0.19 reads 0 and 0.25 stays 0.25.
  if (length < Mathf::Clamp01(deadZone)) in = Vector2(0.0f);
  input_ = in;
  output_ = in;
  // Both snaps read the unsnapped input, so the result for one axis does not alter the other.
  if (snapX) output_.x = Snapped(in.x, in.y);
  if (snapY) output_.y = Snapped(in.y, in.x);
  InputSystemSimulator::SetAxis(HorizontalAxis, output_.x);
  InputSystemSimulator::SetAxis(VerticalAxis, output_.y);
  if (RectTransform* knob = handle.get(); knob) {
    RectTransform* base = Base();
    const Rect r = base ? base->rect() : Rect{};
    const float range = std::isfinite(handleRange) ? handleRange : 0.0f;
    // With a 360 base and handleRange 1, an input of 0.5 moves the knob 90 units; without a base
    // the knob sits at the centre.
    knob->SetAnchoredPosition(Vector2(input_.x * r.width * 0.5f, input_.y * r.height * 0.5f) * range);
  }
}

void FixedJoystick::Release() {
  input_ = output_ = Vector2(0.0f);
  InputSystemSimulator::SetAxis(HorizontalAxis, 0);
  InputSystemSimulator::SetAxis(VerticalAxis, 0);
  if (RectTransform* knob = handle.get()) knob->SetAnchoredPosition(Vector2(0.0f));
}

void FixedJoystick::OnDisable() {
  // The table keeps its last values until the next drag or release writes them; only the
  // stick itself lets go.
  pointerId_.reset();
  // Cleared so that Update, once enabled again, does not release a key deflection that has already
  // ended.
  keysDeflecting_ = false;
  input_ = output_ = Vector2(0.0f);
  if (RectTransform* knob = handle.get()) knob->SetAnchoredPosition(Vector2(0.0f));
}

void FixedJoystick::Describe(Inspector& in) const {
  in.Field("background", background);
  in.Field("handle", handle);
  in.Field("handleRange", handleRange);
  in.Field("deadZone", deadZone);
  in.Enum("axisOptions", AxisOptionsName(axisOptions));
  in.Field("snapX", snapX);
  in.Field("snapY", snapY);
  in.Field("keyboardSteering", keyboardSteering);
  // These are the stick's own values; after OnDisable they read 0 while the axis table may still
  // hold the last deflection.
  in.Field("Horizontal", output_.x);
  in.Field("Vertical", output_.y);
  in.Field("isHeld", isHeld());
}

}  // namespace rr
