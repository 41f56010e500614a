#pragma once
// A value between minValue and maxValue set by dragging along the slider or from code.
// onValueChanged runs whenever the value actually changes, from code or from a drag; the
// fill and handle rectangles follow the value.
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace rr {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
 public:
  UiEvent<float> onValueChanged;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;    // stretched from the start to the value
  Ref<RectTransform> handleRect;  // placed at the value

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  float value() const { return value_; }
  // 0..1 along the range; 0 when the range is empty.
  float normalizedValue() const;

  // Clamped into the range (rounded when wholeNumbers); a value that is not a number is
  // ignored with one warning. Notifies only when the stored value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void SetNormalizedValue(float t);
  // The range and rounding re-clamp the current value, notifying if that changes it. A
  // maximum below the minimum is raised to it.
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool on);

  void Awake() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void Describe(Inspector& in) const override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  void SetFromPointer(const PointerEventData& e);

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  bool warnedNaN_ = false;
};

}  // namespace rr
