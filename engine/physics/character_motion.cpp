// CharacterController::Move: a kinematic capsule swept through the world with Bullet.
//
// One move: push out of anything that moved into the capsule; step up by stepOffset when
// walking on ground; sweep the sideways (and rising) part of the motion, sliding along what it
// meets; then sweep down by the falling part plus what was stepped up, reaching a little further
// to keep to the ground on the way down a slope or a step.
#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace rr {

using namespace physics_detail;

namespace {

constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
constexpr float kBackoff = 0.002f;  // distance kept from a surface after a sweep stops on it

struct Sweep {
  bool hit = false;
  float fraction = 1.0f;
  Vector3 normal{0.0f};
  Vector3 point{0.0f};
};

// Solid colliders that may block this controller: not its own object's or children's colliders,
// not triggers, not layers or pairs set to ignore it, and never the bodies' stand-ins.
bool Blocks(const PhysicsWorld::Impl& m, const Proxy& self, const btCollisionObject* o) {
  const Proxy* p = m.ProxyOf(o);
  if (!p || p == &self || !p->inWorld || p->collider->isTrigger()) return false;
  if (p->collider->transform()->IsChildOf(self.transform)) return false;
  return m.MayInteract(*self.collider, *p->collider);
}

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  const PhysicsWorld::Impl* impl;
  const Proxy* self;
  btVector3 direction;
  SweepCallback(const PhysicsWorld::Impl& m, const Proxy& p, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), impl(&m), self(&p), direction((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(*impl, *self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A surface we are moving away from (or along) does not stop us.
    if (n.dot(direction) > -1e-3f) return 1.0f;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

struct RecoverCallback final : btCollisionWorld::ContactResultCallback {
  const PhysicsWorld::Impl* impl;
  const Proxy* self;
  const btCollisionObject* probe;
  float deepest = 0.0f;
  Vector3 push{0.0f};
  RecoverCallback(const PhysicsWorld::Impl& m, const Proxy& p, const btCollisionObject* probeObject)
      : impl(&m), self(&p), probe(probeObject) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(*impl, *self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int, const btCollisionObjectWrapper*,
                           int, int) override {
    const float depth = -cp.getDistance();
    if (depth > deepest) {
      deepest = depth;
      // The normal on B points from B toward A; the probe must end up on its far side.
      const btVector3 n = a->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
      push = FromBt(n);
    }
    return 0;
  }
};

class Mover {
 public:
  Mover(PhysicsWorld::Impl& m, Proxy& p, const CharacterController& cc)
      : m_(m), p_(p), shape_(p.geometry.radius + SkinOf(cc, p.geometry.radius), Distance(p.geometry.pointA, p.geometry.pointB)),
        halfSegment_(Distance(p.geometry.pointA, p.geometry.pointB) * 0.5f),
        minGroundY_(std::cos(Mathf::Clamp(cc.slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad)) {
  }

  Vector3 position;
  CollisionFlags flags = CollisionFlags::None;

  bool Walkable(const Vector3& n) const { return n.y >= minGroundY_ - 1e-4f; }

  Sweep Cast(const Vector3& delta) {
    Sweep s;
    if (SqrMagnitude(delta) < 1e-14f) return s;
    const btVector3 from = ToBt(position), to = ToBt(position + delta);
    SweepCallback cb(m_, p_, from, to);
    m_.dynamics->convexSweepTest(&shape_, btTransform(btQuaternion::getIdentity(), from),
                                 btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hasHit()) return s;
    s.hit = true;
    s.fraction = cb.m_closestHitFraction;
    s.normal = Normalized(FromBt(cb.m_hitNormalWorld));
    s.point = FromBt(cb.m_hitPointWorld);
    return s;
  }

  // Moves along delta until something is in the way; returns the sweep.
  Sweep Advance(const Vector3& delta) {
    Sweep s = Cast(delta);
    if (!s.hit) {
      position += delta;
      return s;
    }
    const float length = Magnitude(delta);
    const float travel = std::max(s.fraction * length - kBackoff, 0.0f);
    position += delta * (travel / length);
    Classify(s.point);
    return s;
  }

  void Classify(const Vector3& point) {
    if (point.y <= position.y - halfSegment_ + 1e-4f)
      flags = flags | CollisionFlags::Below;
    else if (point.y >= position.y + halfSegment_ - 1e-4f)
      flags = flags | CollisionFlags::Above;
    else
      flags = flags | CollisionFlags::Sides;
  }

  void Slide(Vector3 motion) {
    const Vector3 intended = motion;
    for (int i = 0; i < kSlideIterations && SqrMagnitude(motion) > 1e-12f; ++i) {
      const Vector3 before = position;
      Sweep s = Advance(motion);
      if (!s.hit) return;
      Vector3 left = motion - (position - before);
      Vector3 n = s.normal;
      if (!Walkable(n) && n.y > 0.0f) {
        // Too steep to walk: push back like a wall, never up it.
        n.y = 0.0f;
        n = Normalized(n);
        if (n == Vec3::zero) return;
      }
      motion = left - n * Dot(left, n);
      if (Dot(motion, intended) <= 0.0f) return;  // wedged in a corner
    }
  }

  float StepUp(float height) {
    const Vector3 before = position;
    Sweep s = Cast(Vector3(0, height, 0));
    position.y += s.hit ? std::max(s.fraction * height - kBackoff, 0.0f) : height;
    return position.y - before.y;
  }

  // Falls by fall, reaching snap further for ground; lands on what it finds.
  void StepDown(float fall, float snap) {
    const float reach = fall + snap;
    if (reach <= 0.0f) return;
    Sweep s = Cast(Vector3(0, -reach, 0));
    if (!s.hit) {
      position.y -= fall;
      return;
    }
    const float travel = std::max(s.fraction * reach - kBackoff, 0.0f);
    if (travel > fall + 1e-5f && !Walkable(s.normal)) {
      position.y -= fall;  // only steep ground within reach: no snapping onto it
      return;
    }
    position.y -= travel;
    Classify(s.point);
    if (!Walkable(s.normal)) Slide(ProjectOnPlane(Vector3(0, -(fall - travel), 0), s.normal));
  }

  void Recover() {
    for (int i = 0; i < kRecoverIterations; ++i) {
      m_.probe->setCollisionShape(&shape_);
      m_.probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
      RecoverCallback cb(m_, p_, m_.probe.get());
      m_.dynamics->contactTest(m_.probe.get(), cb);
      if (cb.deepest <= 1e-4f) return;
      position += cb.push * (cb.deepest + kBackoff);
    }
  }

 private:
  static float SkinOf(const CharacterController& cc, float radius) {
    return std::isfinite(cc.skinWidth) ? Mathf::Clamp(cc.skinWidth, 0.001f, radius) : 0.08f;
  }

  PhysicsWorld::Impl& m_;
  Proxy& p_;
  btCapsuleShape shape_;
  float halfSegment_;
  float minGroundY_;
};

}  // namespace

CollisionFlags PhysicsWorld::MoveCharacter(CharacterController& cc, const Vector3& motion) {
  static bool warned = false;
  if (!IsFinite(motion)) {
    if (!warned) {
      warned = true;
      Debug::LogWarning("CharacterController.Move: ignored a motion that is not a finite number.", &cc);
    }
    return CollisionFlags::None;
  }
  Impl& m = *impl_;
  m.Sync();
  if (cc.proxy_ < 0) return CollisionFlags::None;
  Proxy& p = m.proxies[static_cast<std::size_t>(cc.proxy_)];
  if (!p.inWorld) return CollisionFlags::None;  // invalid size: already warned about
  if (Magnitude(motion) < cc.minMoveDistance) return cc.flags_;

  Mover mover(m, p, cc);
  const Vector3 start = p.geometry.center;
  mover.position = start;
  mover.Recover();

  const Vector3 sideways(motion.x, 0.0f, motion.z);
  const bool wasGrounded = cc.isGrounded_;
  const float step = std::isfinite(cc.stepOffset) ? std::max(cc.stepOffset, 0.0f) : 0.0f;
  float lifted = 0.0f;
  if (wasGrounded && step > 0.0f && SqrMagnitude(sideways) > 1e-12f) lifted = mover.StepUp(step);
  mover.Slide(sideways + Vector3(0.0f, std::max(motion.y, 0.0f), 0.0f));
  const float fall = std::max(-motion.y, 0.0f) + lifted;
  const float snap = wasGrounded && motion.y <= 0.0f ? step : 0.0f;
  mover.StepDown(fall, snap);

  const Vector3 delta = mover.position - start;
  Transform* t = cc.transform();
  if (SqrMagnitude(delta) > 0.0f) {
    // Only our own transform moving (no children moving with it) need not make the next query
    // look at every collider.
    const bool caughtUp = m.seenChangeAll == Transform::changeCountAll() && t->childCount() == 0;
    const std::uint64_t before = Transform::changeCountAll();
    t->SetPosition(t->position() + delta);
    m.UpdatePose(p);
    if (caughtUp && Transform::changeCountAll() == before + 1) m.seenChangeAll = Transform::changeCountAll();
  }
  const TimeState& time = m.world.time();
  const float dt = time.inFixedStep ? time.fixedDeltaTime : time.deltaTime;
  cc.velocity_ = dt > 0.0f ? delta / dt : Vec3::zero;
  cc.flags_ = mover.flags;
  cc.isGrounded_ = Any(mover.flags & CollisionFlags::Below);
  return mover.flags;
}

}  // namespace rr
