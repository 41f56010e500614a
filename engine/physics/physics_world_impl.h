#pragma once
// Inside the physics world: the Bullet objects behind colliders and bodies. Private to
// engine/physics: nothing outside this folder includes it but the folder's own tests.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace rr {

class Transform;

namespace physics_detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// Broadphase groups. Only bodies make contacts; everything else is found by our own queries,
// sweeps and trigger tests, which read the broadphase directly.
enum Group : int {
  kStaticGroup = 1 << 6,     // solid collider nothing moves
  kKinematicGroup = 1 << 7,  // solid collider moved by a controller or by a parent's body
  kBodyGroup = 1 << 8,       // a Rigidbody's own Bullet body
  kQueryOnlyGroup = 1 << 9,  // triggers, and colliders a body stands in for
};
// btCollisionObject::getUserIndex2 tells which of our arrays getUserIndex points into.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

struct Proxy {
  Collider* collider = nullptr;
  Transform* transform = nullptr;
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;
  ColliderGeometry geometry;
  std::int32_t body = -1;  // the body whose shape includes this collider, or -1
  int group = kStaticGroup;
  bool live = false;       // slot in use
  bool inWorld = false;
  bool dirty = true;       // role or shape to rebuild before the next use
  bool mover = false;      // moved by a body or a controller: may visit triggers
  bool character = false;  // the collider is a CharacterController
};

struct Body {
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
  std::uint64_t seenChange = 0;
  std::unique_ptr<btRigidBody> object;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  std::unique_ptr<btSphereShape> placeholder;  // stands in while the body has no solid collider
  std::vector<Collider*> parts;                // compound child i is parts[i]
  Vector3 velocityBefore{0.0f};                // at the start of the step, for collision events
  Vector3 movePosition{0.0f};
  Quaternion moveRotation{1, 0, 0, 0};
  bool live = false;
  bool inWorld = false;
  bool dirty = true;
  bool hasMovePosition = false, hasMoveRotation = false;
};

// What the pose scan reads for each proxy slot, kept apart from the proxies so a scan over
// hundreds of colliders touches little memory.
struct PoseWatch {
  const Transform* transform = nullptr;  // null for a free slot
  std::uint64_t seen = 0;                // its changeCount when the proxy last matched it
};

// A collider pair keyed by the colliders' creation order, lower first, so callbacks go out in
// a stable order.
using PairKey = std::pair<std::uint64_t, std::uint64_t>;
struct PairState {
  Ref<Collider> a, b;
  std::uint32_t stamp = 0;
  bool fresh = true;
};

struct IdPairHash {
  std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& p) const {
    return std::hash<std::uint64_t>()(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
  }
};

enum class TriggerEvent { Enter, Stay, Exit };
struct TriggerDelivery {
  TriggerEvent event;
  Ref<Collider> a, b;
};

// The Bullet shape of a collider, and the pose Bullet holds for it: boxes turn with their
// object, capsules lie along their end points (Bullet's capsule runs along y).
std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g);
btTransform PoseOf(const ColliderGeometry& g);
// The collision margin Bullet keeps inside a box collider's shape; its pair test rounds the
// box's edges and corners by it.
float BoxMargin(const Vector3& halfExtents);
// Whether two shapes touch or overlap as Bullet's pair test of their shapes finds it (every
// shape rounded by its margin), worked out on our own descriptions. Not for two boxes: two
// rounded boxes have no short exact test, and Bullet's is asked instead.
bool ShapesTouch(const ColliderGeometry& a, const ColliderGeometry& b);

class Dispatcher;

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  explicit Impl(World& w);
  ~Impl();

  World& world;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<physics_detail::Dispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

  std::vector<physics_detail::Proxy> proxies;
  std::vector<physics_detail::PoseWatch> watches;  // one per proxy slot
  std::vector<std::int32_t> freeProxies;
  std::vector<std::int32_t> dirtyProxies;
  std::vector<physics_detail::Body> bodies;
  std::vector<std::int32_t> freeBodies;
  std::size_t liveProxies = 0;
  std::uint64_t seenChangeAll = ~0ull;

  std::map<physics_detail::PairKey, physics_detail::PairState> triggerPairs;
  std::map<physics_detail::PairKey, physics_detail::PairState> contactPairs;
  std::vector<physics_detail::TriggerDelivery> triggerEvents;  // the trigger pass's, reused
  std::uint32_t stamp = 0;
  std::unordered_set<std::pair<std::uint64_t, std::uint64_t>, physics_detail::IdPairHash> ignoredPairs;
  std::array<std::uint32_t, 32> layerCollides;

  // The scratch object a character's overlap recovery tests with.
  std::unique_ptr<btCollisionObject> probe;
  // Reused by BroadphaseOverlaps so queries and the trigger pass allocate nothing once warm.
  std::vector<const btCollisionObject*> overlaps;

  // Brings Bullet up to date with the scene: rebuilt colliders and bodies, moved transforms.
  void Sync();
  void RefreshProxy(std::int32_t index);
  void UpdatePose(physics_detail::Proxy& p);
  void RebuildShape(physics_detail::Proxy& p);
  void RemoveFromWorld(physics_detail::Proxy& p);
  void RefreshBody(std::int32_t index);
  void MarkObjectDirty(GameObject* object);

  // Whether two colliders may block or touch each other (layers, ignore list, same body).
  bool MayInteract(const Collider& a, const Collider& b) const;
  bool Ignored(const Collider& a, const Collider& b) const;
  bool ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b) const;
  static std::pair<std::uint64_t, std::uint64_t> IdKey(const Collider& a, const Collider& b);
  const physics_detail::Proxy* ProxyOf(const btCollisionObject* object) const;
  Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
  // The objects whose broadphase boxes overlap the box: valid until the next call, so read it
  // before running game code.
  const std::vector<const btCollisionObject*>& BroadphaseOverlaps(const Bounds& box);

  void StepBodies(float dt);
  void UpdateTriggers();
  // Whether a trigger pair's shapes touch: our exact test, Bullet's for two boxes.
  bool Touching(const physics_detail::Proxy& p, const physics_detail::Proxy& q);
  void UpdateContacts();
  void EndPairsOf(Collider& collider, bool sendExits);
};

}  // namespace rr
