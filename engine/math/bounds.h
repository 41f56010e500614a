/*
 * Boxes, rays and rectangles held as plain values, with derived quantities worked out on each
 * call. Box tests and growth go through the min and max corners, which SetMinMax turns back into
 * centre and half size. The box counts its faces as inside, while the rectangle leaves out its far
 * edges.
 */
#pragma once
// Axis-aligned box by centre and extents, and the small geometric types around it.
#include <algorithm>

#include "engine/math/vector.h"

namespace rr {

struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};  // half the size

  Bounds() = default;
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  // For lo 2 and hi 6 on an axis, extents become 2 and center 4.
  void SetMinMax(const Vector3& lo, const Vector3& hi) {
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
  }
  bool Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  bool Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  // A default box is a point at the origin, so growing one keeps the origin inside; start from the
  // first point instead.
  void Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& b) { Encapsulate(b.min()); Encapsulate(b.max()); }
  Vector3 ClosestPoint(const Vector3& p) const { return glm::clamp(p, min(), max()); }
};

struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};  // normalised on construction
  Ray() = default;
  Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Normalized(d)) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Half-open, so rectangles sharing an edge never both claim a point on it.
  bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

}  // namespace rr
