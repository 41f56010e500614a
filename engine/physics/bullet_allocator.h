#pragma once
// Private to engine/physics: Bullet's small allocations (broadphase tree nodes, contact
// manifolds, pair caches) from size-class free lists, so objects that move, whose tree leaves
// Bullet removes and inserts again, allocate nothing once the lists have grown to the level's
// needs. Larger blocks go to the heap as before.
namespace rr::physics_detail {

// Routes Bullet's allocations here; call before Bullet allocates anything (PhysicsWorld does,
// and so does a static initialiser). Idempotent.
void UsePooledBulletAllocator();

}  // namespace rr::physics_detail
