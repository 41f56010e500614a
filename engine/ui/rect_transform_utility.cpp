/*
 * Casts a ray from a screen point onto the plane of a widget and expresses the hit in world or
 * local space. The containment test builds on the local conversion, which builds on the world one,
 * so a failure at the bottom makes all three return false. A null camera means that world x and y
 * already are screen pixels.
 */
#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace rr {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
  if (!IsFinite(screenPoint)) return false;
  rect.GetWorldCorners();  // brings the Transform chain up to date
  const Transform& t = *rect.transform();
  Vector3 planePoint = t.position();
  Vector3 normal = t.forward();
  // Without a camera the screen is the world's x-y plane, looked at along +z.
  Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray({screenPoint.x, screenPoint.y, 0}, Vec3::forward);
  float denom = Dot(ray.direction, normal);
  // A ray almost parallel to the plane would make the division below blow up. Only the magnitude
  // counts, so a widget facing either way can be hit.
  if (std::fabs(denom) < 1e-6f) return false;
  float distance = Dot(planePoint - ray.origin, normal) / denom;
  // Without a camera a negative distance is valid: the ray starts at z 0, so a widget at z -5 is
  // met at distance -5.
  if (camera && distance < 0) return false;
  worldPoint = ray.GetPoint(distance);
  return IsFinite(worldPoint);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  Vector3 local = rect.transform()->InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  Rect r = rect.rect();
  // Sizes can go negative, as when a span of 100 has a sizeDelta of -120; such a rectangle
  // contains no point.
  return r.width > 0 && r.height > 0 && r.Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
  if (!camera) return {worldPoint.x, worldPoint.y};
  Vector3 s = camera->WorldToScreenPoint(worldPoint);
  return {s.x, s.y};
}

}  // namespace rr
