#pragma once
// Conversions between screen pixels and a widget's rectangle.
#include "engine/math/bounds.h"

namespace rr {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  // The point of the widget's plane under a screen point, in the widget's local space
  // (compare with rect()). camera: null for widgets on an overlay canvas, else the camera
  // that sees the widget. False when the plane is edge-on or behind the camera.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                 const Camera* camera, Vector2& localPoint);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                 const Camera* camera, Vector3& worldPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                           const Camera* camera = nullptr);
  // A world point on screen: through the camera, or as is (x, y) without one.
  static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

}  // namespace rr
