// Overlap, ray and sphere queries of PhysicsWorld. The broadphase finds candidates; rays,
// sphere sweeps and overlaps are then solved exactly on our own shape descriptions.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace rr {

using namespace physics_detail;

namespace {

// Rays and sweeps stop this far out even when asked for more: far enough for any level, near
// enough that the broadphase maths stays finite.
constexpr float kMaxQueryDistance = 1e5f;

void WarnOnce(bool& warned, const char* message) {
  if (warned) return;
  warned = true;
  Debug::LogWarning(message);
}

bool HitsTriggers(QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

bool Accepts(const Proxy& p, std::uint32_t layerMask, bool triggers) {
  if (!p.inWorld) return false;
  if (p.collider->isTrigger() && !triggers) return false;
  return (layerMask & (1u << (p.collider->gameObject()->layer & 31))) != 0;
}

// Entry distance of a ray (unit direction) into a shape, and the normal there. A ray starting
// inside does not hit.
struct RayEntry {
  float t;
  Vector3 normal;
};

bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, RayEntry& out) {
  const Vector3 m = o - c;
  const float b = Dot(m, d);
  const float k = Dot(m, m) - r * r;
  if (k <= 0.0f || b > 0.0f) return false;  // inside, or pointing away
  const float disc = b * b - k;
  if (disc < 0.0f) return false;
  out.t = -b - std::sqrt(disc);
  out.normal = Normalized(o + d * out.t - c);
  return out.t >= 0.0f;
}

bool RayBox(const Vector3& o, const Vector3& d, const ColliderGeometry& g, RayEntry& out) {
  const Quaternion inv = Inverse(g.rotation);
  const Vector3 lo = inv * (o - g.center);
  const Vector3 ld = inv * d;
  const Vector3& h = g.halfExtents;
  float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
  int axis = -1;
  float sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(ld[i]) < 1e-12f) {
      if (lo[i] < -h[i] || lo[i] > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - lo[i]) / ld[i];
    float t2 = (h[i] - lo[i]) / ld[i];
    float s = -1.0f;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1.0f;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (axis < 0 || tmin < 0.0f) return false;  // parallel inside, or starting inside
  Vector3 n(0.0f);
  n[axis] = sign;
  out.t = tmin;
  out.normal = g.rotation * n;
  return true;
}

bool RayCapsule(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, float r, RayEntry& out) {
  const Vector3 ba = b - a;
  const float baba = Dot(ba, ba);
  if (baba < 1e-12f) return RaySphere(o, d, a, r, out);
  // Inside the capsule: no hit.
  const Vector3 oa = o - a;
  const float along = Mathf::Clamp01(Dot(oa, ba) / baba);
  if (SqrMagnitude(o - (a + ba * along)) <= r * r) return false;

  float best = Mathf::Infinity;
  const float bard = Dot(ba, d), baoa = Dot(ba, oa), rdoa = Dot(d, oa), oaoa = Dot(oa, oa);
  const float qa = baba - bard * bard;
  if (qa > 1e-9f) {
    const float qb = baba * rdoa - baoa * bard;
    const float qc = baba * oaoa - baoa * baoa - r * r * baba;
    const float h = qb * qb - qa * qc;
    if (h >= 0.0f) {
      const float t = (-qb - std::sqrt(h)) / qa;
      const float y = baoa + t * bard;
      if (t >= 0.0f && y > 0.0f && y < baba) best = t;
    }
  }
  RayEntry cap;
  if (RaySphere(o, d, a, r, cap)) best = std::min(best, cap.t);
  if (RaySphere(o, d, b, r, cap)) best = std::min(best, cap.t);
  if (!std::isfinite(best)) return false;
  out.t = best;
  const Vector3 p = o + d * best;
  const float s = Mathf::Clamp01(Dot(p - a, ba) / baba);
  out.normal = Normalized(p - (a + ba * s));
  return true;
}

bool RayShape(const Vector3& o, const Vector3& d, const ColliderGeometry& g, RayEntry& out) {
  switch (g.shape) {
    case ColliderShape::Box:
      return RayBox(o, d, g, out);
    case ColliderShape::Sphere:
      return RaySphere(o, d, g.center, g.radius, out);
    case ColliderShape::Capsule:
      return RayCapsule(o, d, g.pointA, g.pointB, g.radius, out);
  }
  return false;
}

// A sphere of radius r swept along a ray meets a box where the ray meets the box grown by r
// with rounded edges: the grown box's faces, then capsules round the edges it passes by.
bool SweepBox(const Vector3& o, const Vector3& d, float r, const ColliderGeometry& g, RayEntry& out) {
  const Quaternion inv = Inverse(g.rotation);
  const Vector3 lo = inv * (o - g.center), ld = inv * d;
  const Vector3& h = g.halfExtents;
  ColliderGeometry grown;
  grown.halfExtents = h + Vector3(r);
  RayEntry face{0.0f, Vec3::zero};
  // Starting inside the grown box but clear of the box: by an edge or a corner (in front of a
  // face it would touch the box, and the caller has left such boxes out).
  const bool startsInside = std::fabs(lo.x) <= grown.halfExtents.x && std::fabs(lo.y) <= grown.halfExtents.y &&
                            std::fabs(lo.z) <= grown.halfExtents.z;
  if (!startsInside && !RayBox(lo, ld, grown, face)) return false;
  const Vector3 p = lo + ld * face.t;
  int outside = 0;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(p[i]) > h[i]) ++outside;
  if (outside <= 1 && !startsInside) {  // on a face of the grown box, over a face of the box
    out.t = face.t;
    out.normal = g.rotation * face.normal;
    return true;
  }
  if (outside < 2) return false;
  // Beside an edge or a corner: the ray may still pass it by, or hit a neighbouring edge.
  const Vector3 corner(p.x > 0 ? h.x : -h.x, p.y > 0 ? h.y : -h.y, p.z > 0 ? h.z : -h.z);
  float best = Mathf::Infinity;
  Vector3 bestNormal(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    // The edges along each axis through the corner; beside an edge (two axes outside), that edge.
    if (outside == 2 && std::fabs(p[axis]) > h[axis]) continue;
    Vector3 a = corner, b = corner;
    a[axis] = -h[axis];
    b[axis] = h[axis];
    RayEntry e;
    if (RayCapsule(lo, ld, a, b, r, e) && e.t < best) best = e.t, bestNormal = e.normal;
  }
  if (!std::isfinite(best)) return false;
  out.t = best;
  out.normal = g.rotation * bestNormal;
  return true;
}

// Where a sphere of radius r moving along the ray first touches the shape: the distance its
// centre has gone, and the shape's normal there.
bool SweepShape(const Vector3& o, const Vector3& d, float r, const ColliderGeometry& g, RayEntry& out) {
  switch (g.shape) {
    case ColliderShape::Box:
      return SweepBox(o, d, r, g, out);
    case ColliderShape::Sphere:
      return RaySphere(o, d, g.center, g.radius + r, out);
    case ColliderShape::Capsule:
      return RayCapsule(o, d, g.pointA, g.pointB, g.radius + r, out);
  }
  return false;
}

// The closest points of segments p1-q1 and p2-q2: their squared distance.
float SegmentsDistanceSquared(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
  const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  constexpr float kTiny = 1e-12f;
  float s = 0.0f, t = 0.0f;
  if (a <= kTiny && e <= kTiny) return SqrMagnitude(r);
  if (a <= kTiny) {
    t = Mathf::Clamp01(f / e);
  } else {
    const float c = Dot(d1, r);
    if (e <= kTiny) {
      s = Mathf::Clamp01(-c / a);
    } else {
      const float b = Dot(d1, d2);
      const float denom = a * e - b * b;
      s = denom > kTiny * a * e ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = Mathf::Clamp01(-c / a);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = Mathf::Clamp01((b - c) / a);
      }
    }
  }
  return SqrMagnitude((p1 + d1 * s) - (p2 + d2 * t));
}

// A box shrunk by its margin: the core Bullet rounds by the margin against round shapes.
ColliderGeometry CoreOfBox(const ColliderGeometry& box) {
  ColliderGeometry core = box;
  core.halfExtents = box.halfExtents - Vector3(BoxMargin(box.halfExtents));
  return core;
}

bool WithinOfBox(const ColliderGeometry& core, const Vector3& point, float reach) {
  return SqrMagnitude(core.ClosestPoint(point) - point) <= reach * reach;
}

// A segment grown by reach against a box core: either end within reach, or the sphere swept
// from one end to the other meets the box before it gets there.
bool SegmentTouchesBox(const Vector3& a, const Vector3& b, float reach, const ColliderGeometry& core) {
  if (WithinOfBox(core, a, reach) || WithinOfBox(core, b, reach)) return true;
  const Vector3 ab = b - a;
  const float length = Magnitude(ab);
  if (length <= 1e-6f) return false;
  RayEntry e;
  return SweepBox(a, ab / length, reach, core, e) && e.t <= length;
}

// A sphere or capsule as a segment (a sphere's ends coincide) and its radius.
struct Round {
  Vector3 a, b;
  float radius;
};

Round RoundOf(const ColliderGeometry& g) {
  if (g.shape == ColliderShape::Sphere) return {g.center, g.center, g.radius};
  return {g.pointA, g.pointB, g.radius};
}

// The nearest shape along a ray, or along the path of a sphere (radius > 0).
struct NearestRay final : btBroadphaseRayCallback {
  const PhysicsWorld::Impl* impl = nullptr;
  Vector3 origin{0.0f}, direction{0.0f};
  float maxDistance = 0.0f;
  float radius = 0.0f;
  std::uint32_t layerMask = 0;
  bool triggers = false;
  const Proxy* best = nullptr;
  RayEntry entry{0.0f, Vec3::zero};

  NearestRay(const Vector3& o, const Vector3& d, float length) : origin(o), direction(d), maxDistance(length) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = d[i] == 0.0f ? btScalar(1e30) : btScalar(1.0) / d[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = length;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    const Proxy* p = impl->ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!p || !Accepts(*p, layerMask, triggers)) return true;
    RayEntry e;
    if (radius > 0.0f) {
      // What the sphere overlaps where it starts is not in its way.
      if (SqrMagnitude(p->geometry.ClosestPoint(origin) - origin) <= radius * radius) return true;
      if (!SweepShape(origin, direction, radius, p->geometry, e)) return true;
    } else if (!RayShape(origin, direction, p->geometry, e)) {
      return true;
    }
    if (e.t > maxDistance) return true;
    // Equal distances go to the older collider so results do not depend on tree order.
    if (!best || e.t < entry.t || (e.t == entry.t && p->collider->creationOrder() < best->collider->creationOrder())) {
      best = p;
      entry = e;
    }
    return true;
  }
};

}  // namespace

namespace physics_detail {

float BoxMargin(const Vector3& halfExtents) {
  // Bullet's default margin, thinner for thin boxes so the core keeps a size.
  return std::min(0.04f, std::min({halfExtents.x, halfExtents.y, halfExtents.z}) * 0.5f);
}

bool ShapesTouch(const ColliderGeometry& a, const ColliderGeometry& b) {
  const bool boxA = a.shape == ColliderShape::Box, boxB = b.shape == ColliderShape::Box;
  assert(!(boxA && boxB));
  if (boxA || boxB) {
    const ColliderGeometry& box = boxA ? a : b;
    const Round round = RoundOf(boxA ? b : a);
    return SegmentTouchesBox(round.a, round.b, round.radius + BoxMargin(box.halfExtents), CoreOfBox(box));
  }
  const Round ra = RoundOf(a), rb = RoundOf(b);
  const float reach = ra.radius + rb.radius;
  return SegmentsDistanceSquared(ra.a, ra.b, rb.a, rb.b) <= reach * reach;
}

}  // namespace physics_detail

void PhysicsWorld::OverlapSphere(const Vector3& position, float radius, std::uint32_t layerMask,
                                 QueryTriggerInteraction triggers, std::vector<Collider*>& results) {
  results.clear();
  static bool warned = false;
  if (!IsFinite(position) || !std::isfinite(radius) || radius <= 0.0f) {
    WarnOnce(warned, "Physics.OverlapSphere: position and radius must be finite and the radius positive; nothing found.");
    return;
  }
  Impl& m = *impl_;
  m.Sync();
  Bounds box;
  box.center = position;
  box.extents = Vector3(radius);
  const bool hitTriggers = HitsTriggers(triggers);
  const float r2 = radius * radius;
  for (const btCollisionObject* o : m.BroadphaseOverlaps(box)) {
    const Proxy* p = m.ProxyOf(o);
    if (!p || !Accepts(*p, layerMask, hitTriggers)) continue;
    if (SqrMagnitude(p->geometry.ClosestPoint(position) - position) <= r2) results.push_back(p->collider);
  }
  std::sort(results.begin(), results.end(),
            [](const Collider* a, const Collider* b) { return a->creationOrder() < b->creationOrder(); });
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
  static bool warned = false;
  const Vector3 d = Normalized(direction);
  if (!IsFinite(origin) || !IsFinite(direction) || d == Vec3::zero || std::isnan(maxDistance)) {
    WarnOnce(warned, "Physics.Raycast: origin and direction must be finite and the direction non-zero; nothing hit.");
    return false;
  }
  if (maxDistance <= 0.0f) return false;
  Impl& m = *impl_;
  m.Sync();
  const float length = std::min(maxDistance, kMaxQueryDistance);
  NearestRay ray(origin, d, length);
  ray.impl = &m;
  ray.layerMask = layerMask;
  ray.triggers = HitsTriggers(triggers);
  m.broadphase->rayTest(ToBt(origin), ToBt(origin + d * length), ray);
  if (!ray.best) return false;
  if (hit) {
    hit->collider = ray.best->collider;
    hit->distance = ray.entry.t;
    hit->point = origin + d * ray.entry.t;
    hit->normal = ray.entry.normal;
  }
  return true;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              std::uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit* hit) {
  static bool warned = false;
  const Vector3 d = Normalized(direction);
  if (!IsFinite(origin) || !IsFinite(direction) || d == Vec3::zero || !std::isfinite(radius) || radius <= 0.0f ||
      std::isnan(maxDistance)) {
    WarnOnce(warned,
             "Physics.SphereCast: origin, direction and radius must be finite, the direction non-zero and the radius "
             "positive; nothing hit.");
    return false;
  }
  if (maxDistance <= 0.0f) return false;
  Impl& m = *impl_;
  m.Sync();
  const float length = std::min(maxDistance, kMaxQueryDistance);
  NearestRay sweep(origin, d, length);
  sweep.impl = &m;
  sweep.radius = radius;
  sweep.layerMask = layerMask;
  sweep.triggers = HitsTriggers(triggers);
  // The broadphase walks the boxes the sphere's own box sweeps through.
  m.broadphase->rayTest(ToBt(origin), ToBt(origin + d * length), sweep, ToBt(Vector3(-radius)), ToBt(Vector3(radius)));
  if (!sweep.best) return false;
  if (hit) {
    const Vector3 centre = origin + d * sweep.entry.t;
    hit->collider = sweep.best->collider;
    hit->distance = sweep.entry.t;
    hit->point = sweep.best->geometry.ClosestPoint(centre);
    hit->normal = sweep.entry.normal;
  }
  return true;
}

}  // namespace rr
