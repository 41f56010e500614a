#pragma once
// Keeps the sprite on this object a fixed distance in front of a camera, facing it, scaled to
// cover the whole view (cropping one axis): a backdrop. Nothing happens without a camera or a
// sprite renderer, or for a sprite of no size.
#include "engine/core/component.h"

namespace rr {

class Camera;
class SpriteRenderer;

class FitSpriteToPerspectiveCamera final : public Behaviour {
 public:
  Ref<Camera> cam;                          // empty: the main camera
  float distanceFromCamera = 1000;          // world units
  Vector2 referenceResolution{2960, 1440};  // screen pixels at which the screen factor is 1

  void ResizeAndPosition();
  // max(reference width / screen width, reference height / screen height).
  float ScreenFactor() const;

  void Start() override;
  // After the camera has been placed for the frame.
  void LateUpdate() override;
  void Describe(Inspector& in) const override;

 private:
  Ref<SpriteRenderer> sr;
};

}  // namespace rr
