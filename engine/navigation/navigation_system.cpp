/*
 * Fixes the order in which baking, carving and the crowd touch the mesh, and answers point and
 * path queries on it. A new mesh is carved first, then given to the crowd, then stored; each frame
 * repeats carving before movement. Queries check their input, snap points to the nearest polygon
 * the area filter allows, and only read the mesh. Carver, crowd and mesh are shared through Impl,
 * and the crowd must let go of a mesh before it is destroyed.
 */
#include "engine/navigation/navigation_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <DetourCommon.h>

#include "engine/core/debug.h"
#include "engine/navigation/navigation_system_impl.h"

namespace rr {
namespace {

constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr float kCoordinateLimit = 1e6f;

// The limit is exclusive and applies to each axis, so finite but huge coordinates are refused
// before they reach Detour.
bool Reasonable(const Vector3& v) {
  return IsFinite(v) && std::fabs(v.x) < kCoordinateLimit && std::fabs(v.y) < kCoordinateLimit &&
         std::fabs(v.z) < kCoordinateLimit;
}

}  // namespace

NavigationSystem::NavigationSystem(World& world) : impl_(std::make_unique<Impl>(world)) {}

NavigationSystem::~NavigationSystem() {
  // The crowd points into the mesh: let it go first.
  impl_->crowd.AttachMesh(nullptr);
}

// A failed bake returns before any state changes, so the previous mesh stays in use.
bool NavigationSystem::Bake(const NavMeshBuildSettings& settings, const NavMeshBuildGeometry& geometry) {
  std::string error;
  std::unique_ptr<nav::BakedNavMesh> baked = nav::Bake(settings, geometry, error);
  if (!baked) {
    Debug::LogError("NavMesh.Bake failed: " + error);
    return false;
  }
  // Cut the carving obstacles into the new mesh before agents plan on it; the old crowd and
  // mesh go only once the new ones are in place, so agents keep their destinations.
  impl_->carver.Forget();
  // Forget has dropped the refs into the old tile cache, so Sync takes every obstacle as not yet
  // applied and cuts it afresh.
  impl_->carver.Sync(baked.get());
  // The counter covers carving after the bake, so the tiles rebuilt for these first cuts are left
  // out.
  impl_->carver.ResetTileRebuilds();
  // Moving the unique_ptr below keeps the mesh at the same address, so the pointer given to the
  // crowd here stays good.
  impl_->crowd.AttachMesh(baked.get());
  impl_->mesh = std::move(baked);
  return true;
}

// Live obstacles stay registered, so a later Bake cuts them again.
void NavigationSystem::Clear() {
  impl_->crowd.AttachMesh(nullptr);
  impl_->carver.Forget();
  impl_->mesh.reset();
}

bool NavigationSystem::hasMesh() const { return impl_->mesh != nullptr; }

// The reference points into the current mesh, so a Bake or Clear can end its life.
const NavMeshBuildSettings& NavigationSystem::settings() const {
  return impl_->mesh ? impl_->mesh->settings : impl_->noMesh;
}

void NavigationSystem::OnPreUpdate(float deltaTime) {
  if (!impl_->mesh) return;
  if (impl_->carver.Sync(impl_->mesh.get())) impl_->crowd.MarkMeshChanged();
  impl_->crowd.Step(deltaTime);
}

void NavigationSystem::OnSceneUnloaded() { Clear(); }

bool NavigationSystem::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) const {
  hit = NavMeshHit{};
  // Infinity is accepted as a distance and capped below. NaN needs its own test because NaN < 0 is
  // false.
  if (!Reasonable(point) || std::isnan(maxDistance) || maxDistance < 0) {
    if (!impl_->warnedSample) {
      impl_->warnedSample = true;
      Debug::LogWarning("NavMesh.SamplePosition was given a position or distance that is not a usable number");
    }
    return false;
  }
  const nav::BakedNavMesh* mesh = impl_->mesh.get();
  if (!mesh) return false;
  // Anything farther than the level is as good as unbounded.
  const float reach = std::min(maxDistance, kCoordinateLimit);
  const float extents[3] = {reach, reach, reach};
  dtQueryFilter filter = nav::FilterFor(areaMask);
  dtPolyRef ref = 0;
  float nearest[3];
  nav::FindNearestPoly(*mesh, nav::Ptr(point), extents, filter, ref, nearest);
  if (!ref) return false;
  Vector3 position = nav::ToVector(nearest);
  float distance = Distance(point, position);
  // The search volume is a cube, so its corners lie beyond the allowed distance: with a limit of
  // 1, a hit offset by (0.9, 0, 0.9) is 1.27 away and is refused.
  if (distance > maxDistance) return false;
  unsigned char area = 0;
  mesh->navMesh->getPolyArea(ref, &area);
  hit.position = position;
  hit.normal = Vec3::up;
  hit.distance = distance;
  // One bit per area: area 3 gives 8.
  hit.mask = 1 << area;
  hit.hit = true;
  return true;
}

// Snaps both ends to polygons, lets findPath produce the chain of polygons between them, then has
// findStraightPath reduce that chain to corners. The path is cleared first, so it is empty and
// invalid on each false return.
bool NavigationSystem::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const {
  path.ClearCorners();
  if (!Reasonable(from) || !Reasonable(to)) {
    if (!impl_->warnedPath) {
      impl_->warnedPath = true;
      Debug::LogWarning("NavMesh.CalculatePath was given an end that is not a usable number");
    }
    return false;
  }
  const nav::BakedNavMesh* mesh = impl_->mesh.get();
  if (!mesh) return false;
  // Half extents of the snap box. The default agent gets 1 m sideways and 2 m up and down; an end
  // with no polygon in reach fails the whole query.
  const float across = std::max(mesh->settings.agentRadius * 2, 1.0f);
  const float up = std::max(mesh->settings.agentHeight, 1.0f);
  const float extents[3] = {across, up, across};
  dtQueryFilter filter = nav::FilterFor(areaMask);
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  nav::FindNearestPoly(*mesh, nav::Ptr(from), extents, filter, startRef, start);
  nav::FindNearestPoly(*mesh, nav::Ptr(to), extents, filter, endRef, end);
  if (!startRef || !endRef) return false;

  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  dtStatus status = mesh->query->findPath(startRef, endRef, start, end, &filter, polys, &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return false;
  // When the polygon buffer fills up, the chain can stop short of the goal without the partial
  // flag, so the last polygon is compared too.
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
  // Moves the end onto the last polygon reached, so the final corner is a reachable point.
  if (partial) mesh->query->closestPointOnPoly(polys[count - 1], end, end, nullptr);

  float corners[kMaxCorners * 3];
  int cornerCount = 0;
  mesh->query->findStraightPath(start, end, polys, count, corners, nullptr, nullptr, &cornerCount, kMaxCorners, 0);
  path.corners.reserve(cornerCount);
  for (int i = 0; i < cornerCount; ++i) path.corners.push_back(nav::ToVector(&corners[i * 3]));
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

NavMeshDebugGeometry NavigationSystem::DebugGeometry() const {
  NavMeshDebugGeometry out;
  if (const nav::BakedNavMesh* mesh = impl_->mesh.get()) {
    const dtNavMesh& nav = *mesh->navMesh;
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
      const dtMeshTile* tile = nav.getTile(t);
      if (!tile || !tile->header) continue;
      for (int p = 0; p < tile->header->polyCount; ++p) {
        const dtPoly& poly = tile->polys[p];
        // Off-mesh connections are stored as polygons too, but have two end points and no surface.
        if (poly.getType() != DT_POLYTYPE_GROUND) continue;
        auto corner = [&](int i) { return nav::ToVector(&tile->verts[poly.verts[i] * 3]); };
        // Fans out from corner 0: five vertices give the triangles 0-1-2, 0-2-3 and 0-3-4.
        for (int i = 2; i < poly.vertCount; ++i) {
          out.triangles.push_back(corner(0));
          out.triangles.push_back(corner(i - 1));
          out.triangles.push_back(corner(i));
        }
      }
    }
  }
  impl_->carver.AppendDebugShapes(out.obstacles);
  return out;
}

int NavigationSystem::obstacleSlotsInUse() const { return impl_->carver.slotsInUse(impl_->mesh.get()); }

int NavigationSystem::carvedTileRebuilds() const { return impl_->carver.tileRebuilds(); }

}  // namespace rr
