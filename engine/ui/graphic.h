#pragma once
// Base of the widgets that draw (Image, Text): a colour and whether pointer hits stop at it.
// A widget takes hits while it is active and enabled, raycastTarget is set and its canvas
// receives hits, whatever its alpha (an invisible touch area is a clear Image).
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/ui/component_cache.h"

namespace rr {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;  // the nearest canvas above, null when outside any
  // True when the screen point falls inside the widget's rectangle and it takes hits.
  bool Raycast(const Vector2& screenPoint) const;
  // The same test for a widget already known to be shown on rootCanvas, seen through camera
  // (null for overlays); the event system's fast path.
  bool RaycastOn(const Canvas& rootCanvas, const Camera* camera, const Vector2& screenPoint) const;
  bool ReceivesPointerHits() const;

  // Adds a RectTransform when the object has none.
  void Awake() override;
  void Describe(Inspector& in) const override;

 private:
  ComponentCache<RectTransform> rect_;
};

}  // namespace rr
