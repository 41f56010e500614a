#pragma once
// An on-screen stick: the base is the image on this object, the knob the image on its first
// child. Dragging sets posInput (each axis -1..1, length at most 1) and moves the knob with
// it; letting go returns both to zero. Nothing in the checkpoint reads its output.
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace rr {
class Image;
}

namespace rr::checkpoint {

class JoyStickManager final : public Behaviour {
 public:
  Vector2 posInput{0.0f};
  bool HideOnRelease = false;  // a scene option; nothing reads it

  float InputHorizontal() const { return posInput.x; }
  float InputVertical() const { return posInput.y; }

  void Start() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void Describe(Inspector& in) const override;

 private:
  Ref<Image> imgJoyStickBase;
  Ref<Image> imgJoyStick;
  float radius = 0;  // half the base's width, in its local units
};

}  // namespace rr::checkpoint
