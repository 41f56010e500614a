/*
 * Keeps a Bullet world in step with the scene's colliders and rigidbodies, advances it once per
 * fixed step and turns what touches into collision and trigger callbacks. Each collider has a
 * proxy slot and each rigidbody a body slot, found again through indices stored on the components
 * and on the Bullet objects. Changes mark slots dirty, and Sync later applies them, proxies before
 * bodies, because a body builds its compound shape from proxy geometry. A fixed step syncs,
 * simulates, writes poses back to the transforms, syncs again, then compares this step's touching
 * pairs with the remembered ones. Slot vectors can grow on registration, so references into them
 * must not be held across game callbacks.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/free_slots.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_allocator.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace rr {

using namespace physics_detail;

namespace physics_detail {

// Adds our layer matrix and ignore list to Bullet's own test of whether a pair in the
// broadphase needs contacts.
class Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& impl) : btCollisionDispatcher(config), impl_(impl) {}

  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    // Bullet's own test runs first because it is cheap, while ObjectsMayTouch builds two collider
    // lists on each call.
    return btCollisionDispatcher::needsCollision(a, b) && impl_.ObjectsMayTouch(a, b);
  }

 private:
  PhysicsWorld::Impl& impl_;
};

// Bullet's capsule lies along its local y axis, so its rotation is the one that turns up onto the
// line from pointA to pointB. With ends at (-1,0,0) and (1,0,0) the axis is (2,0,0) and up is
// turned onto +x. When the ends coincide there is no direction to follow, and the geometry's own
// rotation is kept.
btTransform PoseOf(const ColliderGeometry& g) {
  Quaternion q = g.rotation;
  if (g.shape == ColliderShape::Capsule) {
    Vector3 axis = g.pointB - g.pointA;
    if (SqrMagnitude(axis) > 1e-12f) q = FromToRotation(Vec3::up, axis);
  }
  return btTransform(ToBt(q), ToBt(g.center));
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g) {
  switch (g.shape) {
    case ColliderShape::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(g.halfExtents));
      // The half extents given to Bullet include the margin, so the outer size stays the same.
      // Half extents of (0.5, 0.01, 0.5) get a margin of min(0.04, 0.01 * 0.5) = 0.005, which
      // leaves the thin axis a core of 0.005.
      box->setMargin(BoxMargin(g.halfExtents));
      return box;
    }
    case ColliderShape::Sphere:
      return std::make_unique<btSphereShape>(g.radius);
    case ColliderShape::Capsule:
      // Bullet takes the length between the cap centres, not the full height: ends 2 apart with
      // radius 0.5 make a capsule 3 long.
      return std::make_unique<btCapsuleShape>(g.radius, Distance(g.pointA, g.pointB));
  }
  return nullptr;
}

namespace {

// Compares size only, so that a collider that merely moved keeps its Bullet shape. A capsule is
// compared by the length between its ends, since the end points themselves change with each move:
// (0,0,0)-(0,2,0) and (5,0,0)-(5,2,0) count as the same size.
bool SameSize(const ColliderGeometry& a, const ColliderGeometry& b) {
  if (a.shape != b.shape) return false;
  constexpr float eps = 1e-6f;
  switch (a.shape) {
    case ColliderShape::Box:
      return SqrMagnitude(a.halfExtents - b.halfExtents) < eps * eps;
    case ColliderShape::Sphere:
      return std::fabs(a.radius - b.radius) < eps;
    case ColliderShape::Capsule:
      return std::fabs(a.radius - b.radius) < eps &&
             std::fabs(Distance(a.pointA, a.pointB) - Distance(b.pointA, b.pointB)) < eps;
  }
  return false;
}

// Bullet pairs two objects only if each one's mask holds the other's group. Static and kinematic
// colliders therefore meet bodies but never one another, and query-only colliders with mask 0 make
// no contacts at all. Broadphase ray and box tests do not apply these masks, so queries and
// trigger tests still find them.
int MaskOf(int group) {
  switch (group) {
    case kStaticGroup:
    case kKinematicGroup:
      return kBodyGroup;
    default:
      return 0;
  }
}

// The components told about a collider's events: those defining the callback on its own object,
// then on its body's object when that is an ancestor (active objects only). They are handles,
// resolved again before each call, because a callback may destroy or deactivate anything.
// Kept on the stack (callbacks may send events of their own, so no list can be shared); an
// object with more receivers than fit spills the rest to the heap.
class Receivers {
 public:
  Receivers(Collider& c, Callback bit) {
    GameObject* own = c.gameObject();
    Rigidbody* rb = c.attachedRigidbody();
    // Null when the body sits on the collider's own object, so that its components are not told
    // twice.
    GameObject* body = rb && rb->gameObject() != own ? rb->gameObject() : nullptr;
    for (GameObject* g : {own, body}) {
      if (!g || !g->activeInHierarchy()) continue;
      for (const auto& component : g->components())
        if (component->HasCallback(bit)) Add(component.get());
    }
  }
  template <class F>
  void ForEach(F&& call) const {
    // count_ covers inline and spilled entries together, hence the second bound: with 18 receivers
    // this loop stops at 16 and the next one calls the remaining 2.
    for (int i = 0; i < count_ && i < kInline; ++i) call(inline_[i]);
    for (const Ref<Component>& r : spilled_) call(r);
  }

 private:
  static constexpr int kInline = 16;
  void Add(Component* c) {
    if (count_ < kInline)
      inline_[count_] = c;
    else
      spilled_.emplace_back(c);
    ++count_;
  }
  Ref<Component> inline_[kInline];
  std::vector<Ref<Component>> spilled_;
  int count_ = 0;
};


// Tells one side of a pair. The receivers are gathered before the first call, then both the
// component and the other collider are resolved again for each call, so a callback that destroys
// either one silences the calls after it. That applies to exits too: none is sent once a collider
// of the pair is gone.
void SendTrigger(TriggerEvent e, const Ref<Collider>& self, const Ref<Collider>& other) {
  if (!self || !other) return;
  const Callback bit = e == TriggerEvent::Enter  ? kOnTriggerEnter
                       : e == TriggerEvent::Stay ? kOnTriggerStay
                                                 : kOnTriggerExit;
  Receivers(*self, bit).ForEach([&](const Ref<Component>& r) {
    Component* c = r.get();
    Collider* o = other.get();
    if (!c || !o) return;
    if (e == TriggerEvent::Enter)
      c->OnTriggerEnter(*o);
    else if (e == TriggerEvent::Stay)
      c->OnTriggerStay(*o);
    else
      c->OnTriggerExit(*o);
  });
}

// Works from handles in a list its caller owns, so callbacks may register or unregister colliders
// while it runs. Both sides of a pair are told, a first.
void Deliver(const std::vector<TriggerDelivery>& events) {
  for (const TriggerDelivery& d : events) {
    // Enter and stay need both sides still taking part; an exit is owed whatever happened.
    if (d.event != TriggerEvent::Exit) {
      Collider* a = d.a.get();
      Collider* b = d.b.get();
      if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
    }
    SendTrigger(d.event, d.a, d.b);
    SendTrigger(d.event, d.b, d.a);
  }
}

// The smaller creation order comes first, so colliders 7 and 3 give (3, 7) whichever way round
// they are passed.
PairKey KeyOf(const Collider& a, const Collider& b) {
  return std::minmax(a.creationOrder(), b.creationOrder());
}

}  // namespace
}  // namespace physics_detail

// --- the Bullet world ------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(World& w) : world(w) {
  UsePooledBulletAllocator();
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<Dispatcher>(config.get(), *this);
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  // Colliders' boxes are refreshed by Sync when they move; Bullet only updates the bodies'.
  dynamics->setForceUpdateAllAabbs(false);
  layerCollides.fill(~0u);
  probe = std::make_unique<btCollisionObject>();
}

// Bullet's world keeps raw pointers to these objects and does not own them, so they are taken out
// while both the world and the objects still exist.
PhysicsWorld::Impl::~Impl() {
  for (Body& b : bodies)
    if (b.inWorld) dynamics->removeRigidBody(b.object.get());
  for (Proxy& p : proxies)
    if (p.inWorld) dynamics->removeCollisionObject(p.object.get());
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}

PhysicsWorld::~PhysicsWorld() {
  // Components outliving the system (never in a normal teardown) must not call back into it.
  for (Proxy& p : impl_->proxies)
    if (p.live) p.collider->proxy_ = -1;
  for (Body& b : impl_->bodies)
    if (b.live) b.rigidbody->body_ = -1;
}

std::size_t PhysicsWorld::colliderCount() const { return impl_->liveProxies; }

// --- registration ----------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
  Impl& m = *impl_;
  // A proxy index of -1 means not registered, which makes a repeated Register or Unregister a
  // no-op.
  if (c.proxy_ >= 0) return;
  const std::int32_t index = TakeFreeSlot(m.proxies, m.freeProxies);
  // watches runs parallel to proxies, index for index, so it has to grow whenever a new slot is
  // added. The reference p is taken only after the slot exists, because growth would move the
  // elements.
  m.watches.resize(m.proxies.size());
  Proxy& p = m.proxies[static_cast<std::size_t>(index)];
  p = Proxy{};
  p.live = true;
  p.collider = &c;
  p.transform = c.transform();
  m.watches[static_cast<std::size_t>(index)] = {p.transform, p.transform->changeCount()};
  c.proxy_ = index;
  ++m.liveProxies;
  m.dirtyProxies.push_back(index);
  // A controller makes the other colliders of its object move with it.
  if (dynamic_cast<CharacterController*>(&c)) m.MarkObjectDirty(c.gameObject());
  if (Rigidbody* rb = c.attachedRigidbody(); rb && rb->body_ >= 0) m.bodies[static_cast<std::size_t>(rb->body_)].dirty = true;
}

// The order matters here. The Bullet object leaves the world before resetting the slot destroys
// it, and the pairs are ended last because exits may run game code, which by then finds this
// collider fully unregistered.
void PhysicsWorld::Unregister(Collider& c, bool sendExits) {
  Impl& m = *impl_;
  if (c.proxy_ < 0) return;
  Proxy& p = m.proxies[static_cast<std::size_t>(c.proxy_)];
  m.RemoveFromWorld(p);
  // The body's parts list holds plain Collider pointers. Marking it dirty makes the next Sync
  // rebuild that list without this collider before the next simulation step reads it.
  if (p.body >= 0) m.bodies[static_cast<std::size_t>(p.body)].dirty = true;
  const bool wasCharacter = p.character;
  p = Proxy{};
  m.watches[static_cast<std::size_t>(c.proxy_)] = {};
  m.freeProxies.push_back(c.proxy_);
  c.proxy_ = -1;
  --m.liveProxies;
  if (wasCharacter) m.MarkObjectDirty(c.gameObject());
  m.EndPairsOf(c, sendExits);
}

void PhysicsWorld::ShapeChanged(Collider& c) {
  Impl& m = *impl_;
  if (c.proxy_ < 0) return;
  Proxy& p = m.proxies[static_cast<std::size_t>(c.proxy_)];
  // The dirty flag keeps an index from being queued twice. Several changes between two syncs cost
  // a single refresh, which reads the latest state.
  if (!p.dirty) {
    p.dirty = true;
    m.dirtyProxies.push_back(c.proxy_);
  }
}

void PhysicsWorld::Register(Rigidbody& rb) {
  Impl& m = *impl_;
  if (rb.body_ >= 0) return;
  const std::int32_t index = TakeFreeSlot(m.bodies, m.freeBodies);
  Body& b = m.bodies[static_cast<std::size_t>(index)];
  b = Body{};
  b.live = true;
  b.rigidbody = &rb;
  b.transform = rb.transform();
  rb.body_ = index;
  m.MarkObjectDirty(rb.gameObject());
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  Impl& m = *impl_;
  if (rb.body_ < 0) return;
  Body& b = m.bodies[static_cast<std::size_t>(rb.body_)];
  // Hands the simulated velocities back to the component. If it registers again, RefreshBody finds
  // no Bullet object yet and starts from these values, so the motion carries on.
  if (b.object) {
    rb.velocity_ = FromBt(b.object->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b.object->getAngularVelocity());
  }
  if (b.inWorld) m.dynamics->removeRigidBody(b.object.get());
  b = Body{};
  m.freeBodies.push_back(rb.body_);
  rb.body_ = -1;
  // Colliders that were part of this body still hold its freed slot index. Refreshing them clears
  // it and moves them to the group that suits a collider without this body.
  m.MarkObjectDirty(rb.gameObject());
}

void PhysicsWorld::Impl::MarkObjectDirty(GameObject* g) {
  if (!g) return;
  // Children are included because a collider can ride on a body that belongs to an ancestor, so a
  // body or controller coming or going may change how the whole subtree is treated.
  for (Collider* c : g->GetComponentsInChildren<Collider>(true)) {
    if (c->proxy_ < 0) continue;
    Proxy& p = proxies[static_cast<std::size_t>(c->proxy_)];
    if (!p.dirty) {
      p.dirty = true;
      dirtyProxies.push_back(c->proxy_);
    }
  }
  if (Rigidbody* rb = g->GetComponentInParent<Rigidbody>(); rb && rb->body_ >= 0)
    bodies[static_cast<std::size_t>(rb->body_)].dirty = true;
}

// --- keeping Bullet in step with the scene -----------------------------------------------------

void PhysicsWorld::Impl::Sync() {
  // Runs in three passes: queued proxies, then moved transforms, then dirty bodies. The first two
  // can mark bodies dirty, and RefreshBody reads the proxies' body index and geometry, so bodies
  // have to come last.
  if (!dirtyProxies.empty()) {
    // Refreshing may mark more (a collider learning it belongs to a body).
    std::vector<std::int32_t> batch;
    batch.swap(dirtyProxies);
    for (std::int32_t index : batch) {
      const Proxy& p = proxies[static_cast<std::size_t>(index)];
      // An index may be stale by now. A slot freed since it was queued is no longer live, and one
      // queued a second time was already cleaned by its first refresh.
      if (p.live && p.dirty) RefreshProxy(index);
    }
  }
  const std::uint64_t all = Transform::changeCountAll();
  // A single global counter tells whether any transform changed at all, so a still scene skips the
  // scan over the colliders.
  if (all != seenChangeAll) {
    for (std::size_t i = 0; i < watches.size(); ++i) {
      const PoseWatch& w = watches[i];
      if (w.transform && w.transform->changeCount() != w.seen && !proxies[i].dirty) UpdatePose(proxies[i]);
    }
    // Stores the value read before the scan, so a change made during it is picked up by the next
    // Sync.
    seenChangeAll = all;
  }
  for (std::size_t i = 0; i < bodies.size(); ++i)
    if (bodies[i].live && bodies[i].dirty) RefreshBody(static_cast<std::int32_t>(i));
}

void PhysicsWorld::Impl::RefreshProxy(std::int32_t index) {
  Proxy& p = proxies[static_cast<std::size_t>(index)];
  p.dirty = false;
  Collider& c = *p.collider;
  p.character = dynamic_cast<CharacterController*>(&c) != nullptr;
  Rigidbody* rb = c.attachedRigidbody();
  const bool bodyActive = rb && rb->isActiveAndEnabled();
  CharacterController* controller = p.character ? nullptr : c.GetComponent<CharacterController>();
  // A mover is a collider that can be expected to change place: it rides on an active body, is a
  // controller, or shares its object with an active one. UpdateTriggers starts only from movers.
  p.mover = bodyActive || p.character || (controller && controller->isActiveAndEnabled());
  const std::int32_t oldBody = p.body;
  // Only solid colliders on the body's own object are merged into its compound shape. Those on
  // child objects and triggers keep -1 and stay separate Bullet objects.
  p.body = bodyActive && rb->gameObject() == c.gameObject() && !c.isTrigger() ? rb->body_ : -1;
  if (oldBody >= 0 && oldBody != p.body) bodies[static_cast<std::size_t>(oldBody)].dirty = true;
  if (p.body >= 0) bodies[static_cast<std::size_t>(p.body)].dirty = true;

  // A wall without a body is static. A solid collider on the body's own object is query-only,
  // since the compound already makes its contacts and a second solid copy would collide twice. A
  // solid collider on a child of that body is kinematic, and a trigger is query-only wherever it
  // sits.
  int group = kStaticGroup;
  if (c.isTrigger() || p.body >= 0)
    group = kQueryOnlyGroup;
  else if (p.mover)
    group = kKinematicGroup;
  if (group != p.group) {
    RemoveFromWorld(p);
    p.group = group;
  }
  watches[static_cast<std::size_t>(index)].seen = p.transform->changeCount();
  p.geometry = c.worldGeometry();
  // An invalid size takes the collider out of the world but keeps its slot and its watch, so a
  // later transform change lets UpdatePose put it back.
  if (!p.geometry.IsValid()) {
    RemoveFromWorld(p);
    return;
  }
  RebuildShape(p);
}

// Leaves the world first, because the Bullet object points at the old shape, which the assignment
// below destroys, and because Bullet's cached pairs were made for that shape. The Bullet object
// itself is reused, and its user index is what leads ProxyOf back to this slot.
void PhysicsWorld::Impl::RebuildShape(Proxy& p) {
  RemoveFromWorld(p);
  p.shape = MakeShape(p.geometry);
  if (!p.object) {
    p.object = std::make_unique<btCollisionObject>();
    p.object->setUserIndex2(kColliderObject);
  }
  p.object->setUserIndex(p.collider->proxy_);
  p.object->setCollisionShape(p.shape.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (p.group == kKinematicGroup) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
  if (p.group == kQueryOnlyGroup) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  p.object->setCollisionFlags(flags);
  // Bullet leaves inactive objects' boxes alone; Sync keeps them current instead.
  p.object->forceActivationState(DISABLE_SIMULATION);
  p.object->setWorldTransform(PoseOf(p.geometry));
  dynamics->addCollisionObject(p.object.get(), p.group, MaskOf(p.group));
  p.inWorld = true;
}

void PhysicsWorld::Impl::UpdatePose(Proxy& p) {
  watches[static_cast<std::size_t>(p.collider->proxy_)].seen = p.transform->changeCount();
  ColliderGeometry g = p.collider->worldGeometry();
  const bool resized = !SameSize(g, p.geometry);
  p.geometry = g;
  if (!g.IsValid()) {
    RemoveFromWorld(p);
    return;
  }
  // A plain move does not change where the collider sits within its body, as both are on the same
  // object. A change of size does alter the compound, which has its own copy of the shape.
  if (p.body >= 0 && resized) bodies[static_cast<std::size_t>(p.body)].dirty = true;
  if (!p.inWorld || resized || !p.shape) {
    RebuildShape(p);
    return;
  }
  // The cheap path for a collider that only moved: the shape stays, and the broadphase box is
  // refreshed by hand because the simulation step will not do it for this object.
  p.object->setWorldTransform(PoseOf(g));
  dynamics->updateSingleAabb(p.object.get());
}

void PhysicsWorld::Impl::RemoveFromWorld(Proxy& p) {
  if (!p.inWorld) return;
  dynamics->removeCollisionObject(p.object.get());
  p.inWorld = false;
}

void PhysicsWorld::Impl::RefreshBody(std::int32_t index) {
  Body& b = bodies[static_cast<std::size_t>(index)];
  b.dirty = false;
  Rigidbody& rb = *b.rigidbody;
  // The live Bullet velocities win over the component's stored ones, which matter only until the
  // first Bullet object exists. They are read before the rebuild so that changing a collider in
  // mid-flight does not stop the body.
  Vector3 velocity = rb.velocity_, angular = rb.angularVelocity_;
  if (b.object) {
    velocity = FromBt(b.object->getLinearVelocity());
    angular = FromBt(b.object->getAngularVelocity());
  }
  if (b.inWorld) {
    dynamics->removeRigidBody(b.object.get());
    b.inWorld = false;
  }

  const btTransform pose(ToBt(b.transform->rotation()), ToBt(b.transform->position()));
  const btTransform toBody = pose.inverse();
  // The compound does not own its children, so childShapes keeps them alive. parts is filled in
  // the same order as the children, which lets ColliderOf turn a child index into a collider.
  b.parts.clear();
  b.childShapes.clear();
  b.compound = std::make_unique<btCompoundShape>(false);
  for (Collider* c : rb.gameObject()->GetComponents<Collider>()) {
    if (c->proxy_ < 0) continue;
    const Proxy& p = proxies[static_cast<std::size_t>(c->proxy_)];
    if (p.body != index || !p.geometry.IsValid()) continue;
    b.childShapes.push_back(MakeShape(p.geometry));
    // Child poses are relative to the body: with the body at (10,0,0) unrotated and a collider
    // centred at (10,1,0), the child sits at (0,1,0).
    b.compound->addChildShape(toBody * PoseOf(p.geometry), b.childShapes.back().get());
    b.parts.push_back(c);
  }
  btCollisionShape* shape = b.compound.get();
  // A Bullet body needs some shape even when no collider belongs to it. This small sphere gives it
  // an inertia, and the mask of 0 used below keeps it from touching anything.
  if (b.parts.empty()) {
    if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
    shape = b.placeholder.get();
  }

  const float mass = rb.isKinematic_ ? 0.0f : rb.mass_;
  btVector3 inertia(0, 0, 0);
  if (mass > 0) shape->calculateLocalInertia(mass, inertia);
  if (!b.object) {
    b.object = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
    b.object->setUserIndex2(kBodyObject);
  } else {
    b.object->setCollisionShape(shape);
    b.object->setMassProps(mass, inertia);
  }
  b.object->setUserIndex(index);
  // Without this flag, adding a dynamic body would overwrite its gravity with the world's own.
  // StepBodies sets gravity for each body before each step instead.
  b.object->setFlags(BT_DISABLE_WORLD_GRAVITY);
  b.object->setCollisionFlags(rb.isKinematic_ ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
  b.object->forceActivationState(DISABLE_DEACTIVATION);
  b.object->setAngularFactor(rb.freezeRotation_ ? 0.0f : 1.0f);
  b.object->setWorldTransform(pose);
  b.object->setInterpolationWorldTransform(pose);
  // The mass properties hold only local inertia. The world-space tensor depends on the rotation,
  // so it is worked out after the pose is set.
  b.object->updateInertiaTensor();
  if (rb.isKinematic_) {
    b.object->setLinearVelocity(btVector3(0, 0, 0));
    b.object->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    b.object->setLinearVelocity(ToBt(velocity));
    b.object->setAngularVelocity(ToBt(rb.freezeRotation_ ? Vec3::zero : angular));
  }
  dynamics->addRigidBody(b.object.get(), kBodyGroup, b.parts.empty() ? 0 : (kStaticGroup | kKinematicGroup | kBodyGroup));
  b.inWorld = true;
  // Records the pose just used, so that StepBodies does not mistake it for a move by game code.
  b.seenChange = b.transform->changeCount();
}

// --- who may touch whom ------------------------------------------------------------------------

std::pair<std::uint64_t, std::uint64_t> PhysicsWorld::Impl::IdKey(const Collider& a, const Collider& b) {
  // Index 5 with generation 2 packs to 5 * 2^32 + 2 = 21474836482, so the same index with another
  // generation gives a different key. std::minmax returns references to the two temporaries, and
  // the declared return type copies them before they die.
  auto pack = [](ObjectId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; };
  return std::minmax(pack(a.id()), pack(b.id()));
}

bool PhysicsWorld::Impl::Ignored(const Collider& a, const Collider& b) const {
  return !ignoredPairs.empty() && ignoredPairs.count(IdKey(a, b)) > 0;
}

bool PhysicsWorld::Impl::MayInteract(const Collider& a, const Collider& b) const {
  const int la = a.gameObject()->layer & 31, lb = b.gameObject()->layer & 31;
  // Reading one row is enough because IgnoreLayerCollision keeps the matrix symmetric.
  if ((layerCollides[static_cast<std::size_t>(la)] & (1u << lb)) == 0) return false;
  return !Ignored(a, b);
}

bool PhysicsWorld::Impl::ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b) const {
  // A Bullet object stands either for a body, with the colliders merged into it, or for one
  // separate collider. The latter still reports the body it rides on, which is what the comparison
  // of ra and rb relies on.
  auto collidersOf = [this](const btCollisionObject* o, std::vector<Collider*>& out, const Rigidbody*& rb) {
    rb = nullptr;
    if (o->getUserIndex2() == kBodyObject) {
      const Body& body = bodies[static_cast<std::size_t>(o->getUserIndex())];
      rb = body.rigidbody;
      out = body.parts;
    } else if (const Proxy* p = ProxyOf(o)) {
      out.assign(1, p->collider);
      rb = p->collider->attachedRigidbody();
    }
  };
  std::vector<Collider*> ca, cb;
  const Rigidbody *ra, *rb;
  collidersOf(a, ca, ra);
  collidersOf(b, cb, rb);
  if (ra && ra == rb) return false;  // a body never collides with colliders that ride on it
  for (Collider* x : ca)
    for (Collider* y : cb)
      if (!MayInteract(*x, *y)) return false;
  return true;
}

const Proxy* PhysicsWorld::Impl::ProxyOf(const btCollisionObject* o) const {
  // User index 2 tells which array the user index refers to; a body's index would name an
  // unrelated slot in proxies. The returned pointer holds only until proxies grows.
  if (!o || o->getUserIndex2() != kColliderObject) return nullptr;
  const int index = o->getUserIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= proxies.size()) return nullptr;
  const Proxy& p = proxies[static_cast<std::size_t>(index)];
  return p.live ? &p : nullptr;
}

Collider* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int childIndex) const {
  if (!o) return nullptr;
  if (o->getUserIndex2() == kBodyObject) {
    const Body& b = bodies[static_cast<std::size_t>(o->getUserIndex())];
    if (b.parts.empty()) return nullptr;
    // For a compound shape the contact's index is the child's position, which matches parts. An
    // index outside the list falls back to the first collider.
    return childIndex >= 0 && static_cast<std::size_t>(childIndex) < b.parts.size() ? b.parts[static_cast<std::size_t>(childIndex)]
                                                                                    : b.parts.front();
  }
  const Proxy* p = ProxyOf(o);
  return p ? p->collider : nullptr;
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  if (&a == &b) return;
  if (ignore)
    impl_->ignoredPairs.insert(Impl::IdKey(a, b));
  else
    impl_->ignoredPairs.erase(Impl::IdKey(a, b));
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const { return impl_->Ignored(a, b); }

void PhysicsWorld::Forget(const Collider& c) {
  auto& pairs = impl_->ignoredPairs;
  if (pairs.empty()) return;
  // Has to pack the id exactly as IdKey does, or the stored pairs would not match.
  const std::uint64_t id = (static_cast<std::uint64_t>(c.id().index) << 32) | c.id().generation;
  std::erase_if(pairs, [id](const auto& p) { return p.first == id || p.second == id; });
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    Debug::LogWarning("Physics.IgnoreLayerCollision: layers are 0..31; ignored.");
    return;
  }
  auto& m = impl_->layerCollides;
  const auto a = static_cast<std::size_t>(layerA), b = static_cast<std::size_t>(layerB);
  if (ignore) {
    // Both rows change together: ignoring layers 3 and 8 clears bit 8 of row 3 and bit 3 of row 8.
    m[a] &= ~(1u << layerB);
    m[b] &= ~(1u << layerA);
  } else {
    m[a] |= 1u << layerB;
    m[b] |= 1u << layerA;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return (impl_->layerCollides[static_cast<std::size_t>(layerA)] & (1u << layerB)) == 0;
}

// --- the fixed step ------------------------------------------------------------------------

void PhysicsWorld::OnFixedStep(float dt) {
  Impl& m = *impl_;
  m.Sync();
  m.StepBodies(dt);
  m.Sync();  // bodies moved their objects
  // Pairs found touching are marked with this number. Any remembered pair still holding an older
  // one has come apart.
  ++m.stamp;
  m.UpdateContacts();
  m.UpdateTriggers();
}

void PhysicsWorld::Impl::StepBodies(float dt) {
  // A non-finite gravity setting counts as zero, so it cannot spoil the velocities.
  const btVector3 gravity = ToBt(IsFinite(Physics::gravity) ? Physics::gravity : Vec3::zero);
  for (Body& b : bodies) {
    if (!b.live || !b.inWorld) continue;
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& o = *b.object;
    if (b.transform->changeCount() != b.seenChange) {
      // Game code moved the object: the body jumps there.
      const btTransform pose(ToBt(b.transform->rotation()), ToBt(b.transform->position()));
      // Setting the interpolation pose as well leaves no distance between the two, so a kinematic
      // body that was moved this way gains no velocity from the jump.
      o.setWorldTransform(pose);
      o.setInterpolationWorldTransform(pose);
    }
    if (b.hasMovePosition || b.hasMoveRotation) {
      btTransform target = o.getWorldTransform();
      if (b.hasMovePosition) target.setOrigin(ToBt(b.movePosition));
      if (b.hasMoveRotation) target.setRotation(ToBt(b.moveRotation));
      // A kinematic body keeps its previous pose as the start of the motion, so Bullet derives
      // its velocity and pushes dynamic bodies along; a dynamic body is simply placed.
      o.setWorldTransform(target);
      if (!rb.isKinematic_) o.setInterpolationWorldTransform(target);
      b.hasMovePosition = b.hasMoveRotation = false;
    }
    o.setGravity(rb.useGravity_ && !rb.isKinematic_ ? gravity : btVector3(0, 0, 0));
    // Taken before the step because the solver removes the approach speed on impact, and
    // UpdateContacts needs that speed for relativeVelocity.
    b.velocityBefore = FromBt(o.getLinearVelocity());
  }
  // With 0 substeps Bullet advances by exactly dt in one step, with no time accumulated or
  // interpolated.
  dynamics->stepSimulation(dt, 0);
  for (Body& b : bodies) {
    if (!b.live || !b.inWorld) continue;
    const btTransform& pose = b.object->getWorldTransform();
    const Vector3 position = FromBt(pose.getOrigin());
    const Quaternion rotation = FromBt(pose.getRotation());
    if (!IsFinite(position)) {
      // Never let a blown-up body carry NaN into the scene.
      const btTransform back(ToBt(b.transform->rotation()), ToBt(b.transform->position()));
      b.object->setWorldTransform(back);
      b.object->setInterpolationWorldTransform(back);
      b.object->setLinearVelocity(btVector3(0, 0, 0));
      b.object->setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    // Writes only real changes, so a resting body does not raise change counters and cause
    // needless syncing. The absolute value is needed because q and -q are the same rotation. A
    // turn too small to write is not lost: Bullet keeps it in its own pose until the difference is
    // large enough.
    if (!ApproximatelyEqual(position, b.transform->position()) ||
        std::fabs(glm::dot(rotation, b.transform->rotation())) < 1.0f - 1e-7f)
      b.transform->SetPositionAndRotation(position, rotation);
    // Takes in the write just made, which would otherwise look like a move by game code in the
    // next step.
    b.seenChange = b.transform->changeCount();
  }
}

void PhysicsWorld::Impl::UpdateContacts() {
  struct Event {
    Ref<Collider> a, b;
    std::vector<ContactPoint> contacts;  // seen from a
    Vector3 velocityA{0.0f}, velocityB{0.0f};
  };
  // Events are gathered first and sent after the manifold loop, since a callback may unregister
  // colliders and so change the manifolds being walked.
  std::vector<Event> events;
  auto velocityOf = [this](const btCollisionObject* o) {
    // Separate collider objects, kinematic ones included, count as standing still here; only
    // bodies have a recorded velocity.
    if (o->getUserIndex2() != kBodyObject) return Vec3::zero;
    return bodies[static_cast<std::size_t>(o->getUserIndex())].velocityBefore;
  };
  auto isDynamicBody = [](const btCollisionObject* o) {
    return o->getUserIndex2() == kBodyObject && !o->isStaticOrKinematicObject();
  };
  // Bullet keeps points that are slightly apart, so gaps of up to 0.01 still count as touching.
  // This keeps a resting contact from ending and starting again with tiny movements.
  auto touching = [](const btManifoldPoint& pt) { return !(pt.getDistance() > 0.01f); };
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* oa = m->getBody0();
    const btCollisionObject* ob = m->getBody1();
    if (!isDynamicBody(oa) && !isDynamicBody(ob)) continue;
    // The first point in touch names the pair; only a pair new this step needs its points.
    const int count = m->getNumContacts();
    int first = 0;
    while (first < count && !touching(m->getContactPoint(first))) ++first;
    if (first == count) continue;
    Collider* ca = ColliderOf(oa, m->getContactPoint(first).m_index0);
    Collider* cb = ColliderOf(ob, m->getContactPoint(first).m_index1);
    if (!ca || !cb) continue;
    // Several manifolds can name the same two colliders. Only the first insertion produces an
    // event, and later ones, in this step or the following, just renew the stamp.
    auto [it, inserted] = contactPairs.try_emplace(KeyOf(*ca, *cb));
    it->second.stamp = stamp;
    if (!inserted) continue;
    std::vector<ContactPoint> points;
    for (int k = first; k < count; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (!touching(pt)) continue;
      ContactPoint cp;
      cp.point = FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
      cp.normal = FromBt(pt.m_normalWorldOnB);  // from b toward a
      cp.separation = pt.getDistance();
      cp.thisCollider = ca;
      cp.otherCollider = cb;
      points.push_back(cp);
    }
    events.push_back({Ref<Collider>(ca), Ref<Collider>(cb), std::move(points), velocityOf(oa), velocityOf(ob)});
  }
  // Forgetting a pair that was not renewed is what lets its next touch send OnCollisionEnter
  // again.
  std::erase_if(contactPairs, [this](const auto& kv) { return kv.second.stamp != stamp; });

  for (const Event& e : events) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = (side == 0 ? e.a : e.b).get();
      Collider* other = (side == 0 ? e.b : e.a).get();
      if (!self || !other) break;
      Collision collision;
      collision.collider = other;
      collision.rigidbody = other->attachedRigidbody();
      // The other side's velocity minus one's own. If a falls at (0,-5,0) onto a still b, a is
      // told (0,5,0) and b is told (0,-5,0).
      collision.relativeVelocity = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
      collision.contacts = e.contacts;
      if (side == 1)
        for (ContactPoint& cp : collision.contacts) {
          cp.normal = -cp.normal;
          std::swap(cp.thisCollider, cp.otherCollider);
        }
      Receivers(*self, kOnCollisionEnter).ForEach([&](const Ref<Component>& r) {
        if (Component* c = r.get(); c && e.a && e.b) c->OnCollisionEnter(collision);
      });
    }
  }
}

namespace {

struct OverlapTest final : btCollisionWorld::ContactResultCallback {
  bool touching = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                           int, int) override {
    // Bullet may also report points that are near but still apart, so only a distance of zero or
    // less counts.
    if (cp.getDistance() <= 0) touching = true;
    return 0;
  }
};

struct OverlapCollector final : btBroadphaseAabbCallback {
  std::vector<const btCollisionObject*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

}  // namespace

// Returns a shared list that the next call overwrites, so a caller must finish with it first. The
// tree's boxes are larger than the shapes, so these are candidates that still need an exact test.
const std::vector<const btCollisionObject*>& PhysicsWorld::Impl::BroadphaseOverlaps(const Bounds& box) {
  overlaps.clear();
  OverlapCollector collect;
  collect.out = &overlaps;
  broadphase->aabbTest(ToBt(box.min()), ToBt(box.max()), collect);
  return overlaps;
}

bool PhysicsWorld::Impl::Touching(const Proxy& p, const Proxy& q) {
  // ShapesTouch handles any pair with a round shape and asserts that it is not given two boxes,
  // which go to Bullet below.
  if (p.geometry.shape != ColliderShape::Box || q.geometry.shape != ColliderShape::Box)
    return ShapesTouch(p.geometry, q.geometry);
  OverlapTest test;
  dynamics->contactPairTest(p.object.get(), q.object.get(), test);
  return test.touching;
}

void PhysicsWorld::Impl::UpdateTriggers() {
  // No game code runs during this scan, so the references into proxies and the shared overlap list
  // stay valid throughout it.
  for (std::size_t i = 0; i < proxies.size(); ++i) {
    Proxy& p = proxies[i];
    if (!p.live || !p.inWorld || !p.mover) continue;
    for (const btCollisionObject* o : BroadphaseOverlaps(p.geometry.WorldBounds())) {
      const Proxy* q = ProxyOf(o);
      if (!q || q == &p || !q->inWorld) continue;
      Collider& a = *p.collider;
      Collider& b = *q->collider;
      // One side a trigger, the other side moving; p moves already.
      if (!b.isTrigger() && !(a.isTrigger() && q->mover)) continue;
      if (a.gameObject() == b.gameObject()) continue;
      Rigidbody* ra = a.attachedRigidbody();
      if (ra && ra == b.attachedRigidbody()) continue;
      if (!MayInteract(a, b)) continue;
      const PairKey key = KeyOf(a, b);
      auto found = triggerPairs.find(key);
      if (found != triggerPairs.end() && found->second.stamp == stamp) continue;  // both move: seen
      if (!Touching(p, *q)) continue;
      if (found == triggerPairs.end()) {
        PairState s;
        // The older collider is stored as a, so the order in which the two sides are told does not
        // depend on which one the scan reached first.
        const bool aFirst = a.creationOrder() < b.creationOrder();
        s.a = aFirst ? &a : &b;
        s.b = aFirst ? &b : &a;
        found = triggerPairs.emplace(key, s).first;
      }
      found->second.stamp = stamp;
    }
  }

  // The step's events go out from a list kept between steps.
  std::vector<TriggerDelivery> events;
  // Swapping reuses the memory of earlier steps while keeping the events in a local list that
  // nested calls cannot touch.
  events.swap(triggerEvents);
  for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
    PairState& s = it->second;
    if (s.stamp != stamp) {
      events.push_back({TriggerEvent::Exit, s.a, s.b});
      it = triggerPairs.erase(it);
      continue;
    }
    events.push_back({s.fresh ? TriggerEvent::Enter : TriggerEvent::Stay, s.a, s.b});
    // Cleared once the enter is queued, so a pair that lasts three steps sends enter, stay, stay,
    // and then exit on the first step apart.
    s.fresh = false;
    ++it;
  }
  // Sent only after the loop over triggerPairs, because a callback that unregisters a collider
  // erases pairs and could invalidate the iterator.
  Deliver(events);
  events.clear();
  triggerEvents.swap(events);
}

void PhysicsWorld::Impl::EndPairsOf(Collider& c, bool sendExits) {
  std::erase_if(contactPairs, [&](const auto& kv) { return kv.second.a.id() == c.id() || kv.second.b.id() == c.id(); });
  // Trigger pairs are erased before their exits go out, so a callback that leads back here cannot
  // send the same exit twice.
  std::vector<TriggerDelivery> events;
  for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
    if (it->second.a.id() == c.id() || it->second.b.id() == c.id()) {
      events.push_back({TriggerEvent::Exit, it->second.a, it->second.b});
      it = triggerPairs.erase(it);
    } else {
      ++it;
    }
  }
  if (sendExits) Deliver(events);
}

// --- debug view --------------------------------------------------------------------------------

void PhysicsWorld::DebugShapes(std::vector<ColliderDebugShape>& out) {
  Impl& m = *impl_;
  m.Sync();
  out.clear();
  for (const Proxy& p : m.proxies) {
    if (!p.live || !p.inWorld) continue;
    ColliderDebugShape s;
    s.geometry = p.geometry;
    s.isTrigger = p.collider->isTrigger();
    s.isStatic = !p.mover;
    s.collider = p.collider;
    out.push_back(s);
  }
  // Freed slots are reused, so slot order is not creation order and the list has to be sorted.
  std::sort(out.begin(), out.end(), [](const ColliderDebugShape& a, const ColliderDebugShape& b) {
    return a.collider->creationOrder() < b.collider->creationOrder();
  });
}

std::vector<ColliderDebugShape> CollectColliderShapes(World& world) {
  std::vector<ColliderDebugShape> out;
  if (auto* physics = world.FindSystem<PhysicsWorld>()) physics->DebugShapes(out);
  return out;
}

}  // namespace rr
