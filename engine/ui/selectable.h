#pragma once
// Base of the widgets the player operates (Button, Slider, Toggle): whether it reacts, and
// the pressed state the renderer shows as a tint of its target graphic.
#include "engine/math/color.h"
#include "engine/ui/graphic.h"

namespace rr {

struct ColorBlock {
  Color normalColor = Color::white();
  Color pressedColor = Color::FromBytes(200, 200, 200);
  Color disabledColor = Color::FromBytes(200, 200, 200, 128);
  float colorMultiplier = 1;
};

class Selectable : public Behaviour {
 public:
  // A non-interactable widget still takes pointer hits (they stop at it) but does nothing.
  bool interactable = true;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // tinted by state; empty: the Graphic on this object at Awake

  // Interactable, and active and enabled.
  bool IsInteractable() const;
  // A pointer went down on it and has not been released yet.
  bool isPressed() const { return pressCount_ > 0; }
  // The tint for the current state (disabled, pressed or normal), times colorMultiplier.
  Color CurrentTint() const;

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void Describe(Inspector& in) const override;

 private:
  int pressCount_ = 0;  // pointers holding it down
};

}  // namespace rr
