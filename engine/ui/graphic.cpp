/*
 * Finds a widget's rectangle and canvas and decides whether a screen point hits it. Raycast works
 * out the root canvas and camera itself, while RaycastOn is given both by a caller already walking
 * a canvas's draw list; the two end in the same rectangle test.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace rr {

void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return rect_.Get(*gameObject()); }
Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::ReceivesPointerHits() const {
  if (!raycastTarget || !isActiveAndEnabled() || !rectTransform()) return false;
  Canvas* c = canvas();
  if (!c) return false;
  // The root's hit flag decides; a nested canvas's own flag is not consulted.
  Canvas* root = c->rootCanvas();
  return root->isActiveAndEnabled() && root->receivesPointerHits;
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
  if (!ReceivesPointerHits()) return false;
  Canvas* root = canvas()->rootCanvas();
  const Camera* cam = root->eventCamera();
  // A null camera is normal for an overlay, but a world-space panel cannot be hit without one.
  if (root->renderMode == RenderMode::WorldSpace && !cam) return false;
  return RectTransformUtility::RectangleContainsScreenPoint(*rectTransform(), screenPoint, cam);
}

bool Graphic::RaycastOn(const Canvas& root, const Camera* camera, const Vector2& screenPoint) const {
  // Active and enabled states are not tested here, since the draw list was collected from graphics
  // that passed that test.
  if (!raycastTarget || !root.receivesPointerHits) return false;
  if (root.renderMode == RenderMode::WorldSpace && !camera) return false;
  RectTransform* rt = rectTransform();
  return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, camera);
}

void Graphic::Describe(Inspector& in) const {
  in.Field("enabled", enabled());
  in.Field("color", color);
  in.Field("raycastTarget", raycastTarget);
}

}  // namespace rr
