/*
 * Holds a value within a range and shows it by moving the anchors of the fill and handle. Setters
 * and pointer input all end in Set, which clamps, drops an unchanged value, updates the visuals
 * and then notifies if asked. A press or drag is first turned into a fraction of the track's
 * length.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/debug.h"
#include "engine/render/camera.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform_utility.h"

namespace rr {

namespace {
bool Horizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
const char* DirectionName(SliderDirection d) {
  switch (d) {
    case SliderDirection::LeftToRight: return "LeftToRight";
    case SliderDirection::RightToLeft: return "RightToLeft";
    case SliderDirection::BottomToTop: return "BottomToTop";
    case SliderDirection::TopToBottom: return "TopToBottom";
  }
  return "LeftToRight";
}
}  // namespace

void Slider::Awake() {
  Selectable::Awake();
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  float span = maxValue_ - minValue_;
  return std::fabs(span) < 1e-9f ? 0.0f : Mathf::Clamp01((value_ - minValue_) / span);
}

float Slider::Clamp(float v) const {
  // Rounding comes before clamping, so the result stays in range even when a bound is not whole:
  // with a maximum of 2.5, 2.6 rounds to 3 and ends at 2.5.
  if (wholeNumbers_) v = std::round(v);
  return Mathf::Clamp(v, minValue_, maxValue_);
}

void Slider::Set(float v, bool notify) {
  if (std::isnan(v)) {
    if (!warnedNaN_) Debug::LogWarning("Slider: ignored a value that is not a number.", this);
    warnedNaN_ = true;
    return;
  }
  v = Clamp(v);
  // Also ends the recursion when a listener sets the same value again. By the time listeners run,
  // value_ and the visuals are already new.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }
void Slider::SetNormalizedValue(float t) {
  // Handed on as it is, so that Set's own check warns and ignores it.
  if (std::isnan(t)) return Set(t, true);
  Set(minValue_ + (maxValue_ - minValue_) * Mathf::Clamp01(t), true);
}

void Slider::SetMinValue(float v) {
  if (!std::isfinite(v)) return;
  minValue_ = v;
  if (maxValue_ < minValue_) maxValue_ = minValue_;
  Set(value_, true);
  // Needed even when Set returns early, since an unchanged value can sit at a new fraction: 5 in
  // 0..10 is at 1/2, but at 1/6 once the minimum is 4.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (!std::isfinite(v)) return;
  maxValue_ = v < minValue_ ? minValue_ : v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  bool h = Horizontal(direction);
  // At t 0.3 the fill spans 0..0.3, or 0.7..1 when reversed, so it grows from the opposite end.
  float lo = Reversed(direction) ? 1 - t : 0;
  float hi = Reversed(direction) ? 1 : t;
  if (RectTransform* fill = fillRect.get())
    fill->SetAnchors(h ? Vector2(lo, 0) : Vector2(0, lo), h ? Vector2(hi, 1) : Vector2(1, hi));
  if (RectTransform* handle = handleRect.get()) {
    float at = Reversed(direction) ? 1 - t : t;
    handle->SetAnchors(h ? Vector2(at, 0) : Vector2(0, at), h ? Vector2(at, 1) : Vector2(1, at));
  }
}

void Slider::SetFromPointer(const PointerEventData& e) {
  // The track is the area the handle (or the fill) moves in, else the slider itself.
  const RectTransform* track = nullptr;
  if (RectTransform* h = handleRect.get()) track = h->parentRect();
  if (!track)
    if (RectTransform* f = fillRect.get()) track = f->parentRect();
  if (!track) track = GetComponent<RectTransform>();
  if (!track) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, e.position, e.pressEventCamera.get(), local))
    return;
  Rect r = track->rect();
  bool h = Horizontal(direction);
  float extent = h ? r.width : r.height;
  if (extent <= 0) return;
  // Local coordinates start at the pivot, so the track's near edge is subtracted: x -100, width
  // 200 and a local x of 50 give 0.75, or 0.25 once reversed.
  float t = h ? (local.x - r.x) / extent : (local.y - r.y) / extent;
  t = Mathf::Clamp01(t);
  SetNormalizedValue(Reversed(direction) ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button == PointerButton::Left && IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  // Checked on each drag event, so a slider disabled in mid-drag stops following the pointer.
  if (e.button == PointerButton::Left && IsInteractable()) SetFromPointer(e);
}

void Slider::Describe(Inspector& in) const {
  Selectable::Describe(in);
  in.Field("minValue", minValue_);
  in.Field("maxValue", maxValue_);
  in.Field("wholeNumbers", wholeNumbers_);
  in.Field("value", value_);
  in.Enum("direction", DirectionName(direction));
}

}  // namespace rr
