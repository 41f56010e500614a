/*
 * Compares each registered obstacle's present shape with the one last cut and replaces its tile
 * cache obstacles where they differ. Sync drives this: it removes a record's old refs, stores the
 * new shape, and calls AddCut, which grows the shape for the agent and passes it to AddPiece to be
 * split and queued. RunRound then rebuilds tiles until the queue is empty. One request counter
 * runs through the whole chain, so removals and additions share the same limit. A removed
 * obstacle's record lives on until its cut has been taken back.
 */
#include "engine/navigation/obstacle_carver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/free_slots.h"
#include "engine/navigation/nav_mesh_baker.h"
#include "engine/navigation/nav_mesh_obstacle.h"

namespace rr::nav {
namespace {

// Each request touches at most DT_MAX_TOUCHED_TILES tiles and the tile cache rebuilds at most
// 64 per round; more would silently skip tiles.
constexpr int kRequestsPerRound = 8;
// A round rebuilds one tile per update call; this bounds a runaway loop, not normal work.
constexpr int kMaxUpdatesPerRound = 1024;
constexpr float kMoveTolerance = 0.005f;
constexpr float kTurnTolerance = 0.5f;  // degrees

bool Finite(float v) { return std::isfinite(v); }

// A capsule may have zero height because AddCut raises it to at least twice the radius; a box
// needs all three extents above zero.
bool ValidShape(const NavMeshObstacleDebugShape& s) {
  if (!IsFinite(s.center) || !Finite(s.rotation.w) || !Finite(s.rotation.x) || !Finite(s.rotation.y) ||
      !Finite(s.rotation.z))
    return false;
  if (s.shape == NavMeshObstacleShape::Box)
    return s.halfExtents.x > 0 && s.halfExtents.y > 0 && s.halfExtents.z > 0 && IsFinite(s.halfExtents);
  return s.radius > 0 && Finite(s.radius) && s.height >= 0 && Finite(s.height);
}

// Compares against the shape last cut, not last frame's, so slow drift adds up: at 0.002 per frame
// the third frame is 0.006 away and cuts again. A capsule's rotation is ignored because it is cut
// upright.
bool SameCut(const NavMeshObstacleDebugShape& a, const NavMeshObstacleDebugShape& b) {
  if (a.shape != b.shape || Distance(a.center, b.center) > kMoveTolerance) return false;
  if (a.shape == NavMeshObstacleShape::Box)
    return Distance(a.halfExtents, b.halfExtents) <= kMoveTolerance && Angle(a.rotation, b.rotation) <= kTurnTolerance;
  return std::fabs(a.radius - b.radius) <= kMoveTolerance && std::fabs(a.height - b.height) <= kMoveTolerance;
}

}  // namespace

// Only registers the obstacle; the next Sync reads its carving flag and makes the cut.
int ObstacleCarver::Add(NavMeshObstacle& obstacle) {
  const int slot = TakeFreeSlot(records_, free_);
  Record& r = records_[slot];
  r = Record{};
  r.obstacle = &obstacle;
  r.used = true;
  r.live = true;
  return slot;
}

// Out-of-range slots, such as the -1 of an unregistered component, are ignored. An applied record
// keeps its slot and refs, because Sync needs the refs to take the cut back.
void ObstacleCarver::Remove(int slot) {
  if (slot < 0 || slot >= static_cast<int>(records_.size())) return;
  records_[slot].live = false;
  records_[slot].obstacle.reset();
  if (!records_[slot].applied) Free(slot);
}

// Call only once the record's refs are removed or void: clearing them earlier would leave cuts in
// the mesh that no record can take back.
void ObstacleCarver::Free(int slot) {
  records_[slot] = Record{};
  free_.push_back(slot);
}

// Refs are dropped without removal requests because they belong to the old tile cache and mean
// nothing in another. Records that were only waiting for their cut to be taken back can then be
// freed at once.
void ObstacleCarver::Forget() {
  for (Record& r : records_) {
    r.applied = false;
    r.refs.clear();
  }
  for (int i = 0; i < static_cast<int>(records_.size()); ++i)
    if (records_[i].used && !records_[i].live) Free(i);
}

// One tile cache obstacle: an upright cylinder, a box turned about y, or an axis-aligned box.
struct ObstacleCarver::Piece {
  enum Kind { Cylinder, OrientedBox, AlignedBox } kind;
  float a[3];      // cylinder: bottom centre; oriented box: centre
  float b[3];      // oriented box: half extents
  float yaw = 0;   // oriented box, radians
  float radius = 0, height = 0;  // cylinder
  float bmin[3], bmax[3];        // the bounds the tile cache files it under
};

// Each update call rebuilds one tile, so a round touching three tiles takes three calls and adds
// three to the counter. With no requests it returns at once, leaving rebuilt_ as it was.
void ObstacleCarver::RunRound(BakedNavMesh& mesh, int& requests) {
  if (requests == 0) return;
  requests = 0;
  bool upToDate = false;
  for (int i = 0; i < kMaxUpdatesPerRound && !upToDate; ++i) {
    if (dtStatusFailed(mesh.tileCache->update(0, mesh.navMesh, &upToDate)) && !warnedUpdate_) {
      warnedUpdate_ = true;
      Debug::LogError("Rebuilding a navigation tile after a carve failed (out of memory?)");
    }
    ++tileRebuilds_;
    rebuilt_ = true;
  }
}

void ObstacleCarver::AddPiece(BakedNavMesh& mesh, Record& record, const Piece& piece, int depth, int& requests) {
  dtTileCache& tc = *mesh.tileCache;
  // Larger than DT_MAX_TOUCHED_TILES, so that going over that limit can be detected.
  dtCompressedTileRef touched[32];
  int touchedCount = 0;
  tc.queryTiles(piece.bmin, piece.bmax, touched, &touchedCount, 32);
  // The record still counts as applied, so an obstacle clear of the mesh is not looked up again
  // until it changes.
  if (touchedCount == 0) return;
  if (touchedCount > DT_MAX_TOUCHED_TILES) {
    // Halve it along its longer side until each half touches few enough tiles.
    constexpr int kMaxDepth = 6;
    // Six levels of halving give at most 64 pieces. A cylinder is not split and goes on to the
    // warning with a single request.
    if (piece.kind == Piece::OrientedBox && depth < kMaxDepth) {
      const bool alongX = piece.b[0] >= piece.b[2];
      const float half = (alongX ? piece.b[0] : piece.b[2]) * 0.5f;
      // The box's local x and z axes in the world, turned by yaw as the tile cache turns it.
      const float c = std::cos(piece.yaw), s = std::sin(piece.yaw);
      const float axis[3] = {alongX ? c : s, 0, alongX ? -s : c};
      for (float side : {-1.0f, 1.0f}) {
        Piece p = piece;
        (alongX ? p.b[0] : p.b[2]) = half;
        // A half extent of 8 becomes two boxes of half extent 4, centred 4 to either side, which
        // together cover the same length.
        for (int k = 0; k < 3; ++k) p.a[k] = piece.a[k] + axis[k] * half * side;
        // The bound shrinks with the piece: the larger extent going from 8 to 4 takes the reach
        // from 11.28 to 5.64. The y bounds carry over, as the split is horizontal.
        const float reach = 1.41f * std::max(p.b[0], p.b[2]);
        p.bmin[0] = p.a[0] - reach, p.bmax[0] = p.a[0] + reach;
        p.bmin[2] = p.a[2] - reach, p.bmax[2] = p.a[2] + reach;
        AddPiece(mesh, record, p, depth + 1, requests);
      }
      return;
    }
    if (piece.kind == Piece::AlignedBox && depth < kMaxDepth) {
      // Only x and z are compared; height is never split. The halves share the middle plane,
      // leaving no gap.
      const int axis = piece.bmax[0] - piece.bmin[0] >= piece.bmax[2] - piece.bmin[2] ? 0 : 2;
      const float middle = (piece.bmin[axis] + piece.bmax[axis]) * 0.5f;
      Piece low = piece, high = piece;
      low.bmax[axis] = middle;
      high.bmin[axis] = middle;
      AddPiece(mesh, record, low, depth + 1, requests);
      AddPiece(mesh, record, high, depth + 1, requests);
      return;
    }
    if (!record.warnedWide) {
      record.warnedWide = true;
      Debug::LogWarning("NavMeshObstacle covers " + std::to_string(touchedCount) +
                            " tile layers; only " + std::to_string(DT_MAX_TOUCHED_TILES) + " of them are carved",
                        record.obstacle.get());
    }
  }

  // Flushing before the add keeps the new request inside the limit; what is still queued at the
  // end is run by Sync.
  if (requests >= kRequestsPerRound) RunRound(mesh, requests);
  dtObstacleRef ref = 0;
  dtStatus status;
  if (piece.kind == Piece::Cylinder)
    status = tc.addObstacle(piece.a, piece.radius, piece.height, &ref);
  else if (piece.kind == Piece::OrientedBox)
    status = tc.addBoxObstacle(piece.a, piece.b, piece.yaw, &ref);
  else
    status = tc.addBoxObstacle(piece.bmin, piece.bmax, &ref);
  // Pieces added earlier stay in refs and keep cutting; the refused one is not tried again until
  // the record is next cut.
  if (dtStatusFailed(status)) {
    if (!warnedFull_) {
      warnedFull_ = true;
      Debug::LogWarning("More carving NavMeshObstacle pieces than the bake's maxObstacles (" +
                            std::to_string(mesh.settings.maxObstacles) + "); the rest do not carve",
                        record.obstacle.get());
    }
    return;
  }
  record.refs.push_back(ref);
  ++requests;
}

// Chooses the tightest of three forms: a cylinder for capsules, an oriented box for boxes turned
// about y, and an aligned box for the rest. Sideways growth is the agent's radius, since the mesh
// marks where an agent's centre may go.
void ObstacleCarver::AddCut(BakedNavMesh& mesh, Record& record, int& requests) {
  const NavMeshObstacleDebugShape& s = record.cut;
  const float grow = mesh.settings.agentRadius;
  // Reach down by a step so the surface under the obstacle is cut even when it stands on it.
  const float climb = mesh.settings.agentClimb + mesh.settings.cellHeight;
  Piece piece{};
  if (s.shape == NavMeshObstacleShape::Capsule) {
    piece.kind = Piece::Cylinder;
    piece.radius = s.radius + grow;
    // Height is end to end, so it cannot be less than the two caps: radius 0.5 with height 0.6 is
    // cut as 1.0.
    const float h = std::max(s.height, s.radius * 2);
    piece.height = h + climb;
    // Only the bottom moves down. With the default climb of 0.5, a capsule 2 high centred at y = 1
    // is cut from -0.5 to 2.
    piece.a[0] = s.center.x, piece.a[1] = s.center.y - h * 0.5f - climb, piece.a[2] = s.center.z;
    piece.bmin[0] = piece.a[0] - piece.radius, piece.bmin[1] = piece.a[1], piece.bmin[2] = piece.a[2] - piece.radius;
    piece.bmax[0] = piece.a[0] + piece.radius, piece.bmax[1] = piece.a[1] + piece.height;
    piece.bmax[2] = piece.a[2] + piece.radius;
    AddPiece(mesh, record, piece, 0, requests);
    return;
  }
  const Vector3 forward = s.rotation * Vec3::forward;
  const float yaw = std::atan2(forward.x, forward.z);
  const float quarterTurns = yaw / (Mathf::PI * 0.5f);
  const bool upright = (s.rotation * Vec3::up).y > 0.9999f;
  // Quarter turns go to the aligned branch, which is exact for them: 90 degrees gives 1, a whole
  // number, while 45 gives 0.5 and stays here.
  if (upright && std::fabs(quarterTurns - std::round(quarterTurns)) > 1e-4f) {
    // Turned about y only: the tile cache cuts it as an oriented box.
    piece.kind = Piece::OrientedBox;
    piece.yaw = yaw;
    // Lowering the centre by half the climb and growing the half height by the same amount keeps
    // the top in place and drops the bottom by the full climb.
    piece.a[0] = s.center.x, piece.a[1] = s.center.y - climb * 0.5f, piece.a[2] = s.center.z;
    piece.b[0] = s.halfExtents.x + grow, piece.b[1] = s.halfExtents.y + climb * 0.5f;
    piece.b[2] = s.halfExtents.z + grow;
    const float reach = 1.41f * std::max(piece.b[0], piece.b[2]);  // the tile cache's own bound
    piece.bmin[0] = piece.a[0] - reach, piece.bmin[1] = piece.a[1] - piece.b[1], piece.bmin[2] = piece.a[2] - reach;
    piece.bmax[0] = piece.a[0] + reach, piece.bmax[1] = piece.a[1] + piece.b[1], piece.bmax[2] = piece.a[2] + reach;
  } else {
    // Square to the axes, or tilted: the box around it, which is exact for the first.
    piece.kind = Piece::AlignedBox;
    const glm::mat3 r = glm::mat3_cast(s.rotation);
    for (int axis = 0; axis < 3; ++axis) {
      // The columns of r are the box's axes in the world, so summing their absolute shares gives
      // the half extent on each world axis. Half extents (1, 1, 3) tilted 45 degrees about z give
      // about (1.41, 1.41, 3).
      const float e = std::fabs(r[0][axis]) * s.halfExtents.x + std::fabs(r[1][axis]) * s.halfExtents.y +
                      std::fabs(r[2][axis]) * s.halfExtents.z;
      piece.bmin[axis] = s.center[axis] - e - (axis == 1 ? climb : grow);
      piece.bmax[axis] = s.center[axis] + e + (axis == 1 ? 0 : grow);
    }
  }
  AddPiece(mesh, record, piece, 0, requests);
}

// Without a mesh nothing is touched, and pending changes wait in the records.
bool ObstacleCarver::Sync(BakedNavMesh* mesh) {
  if (!mesh) return false;
  dtTileCache& tc = *mesh->tileCache;
  rebuilt_ = false;
  int requests = 0;
  for (int i = 0; i < static_cast<int>(records_.size()); ++i) {
    Record& r = records_[i];
    if (!r.used) continue;
    NavMeshObstacle* o = r.obstacle.get();
    bool want = r.live && o && o->carving && o->isActiveAndEnabled();
    NavMeshObstacleDebugShape shape;
    if (want) {
      shape = o->worldShape();
      if (!ValidShape(shape)) {
        if (!r.warnedShape) {
          r.warnedShape = true;
          Debug::LogWarning("NavMeshObstacle has a zero, negative or non-finite size or pose; it does not carve", o);
        }
        // Treated like carving switched off, so a cut made while the shape was valid is taken back
        // below.
        want = false;
      }
    }
    if (!want && !r.applied) {
      if (!r.live) Free(i);
      continue;
    }
    if (want && r.applied && SameCut(shape, r.cut)) continue;

    for (std::uint32_t ref : r.refs) {
      // Removals count towards the limit too, because the tiles they uncover must also be rebuilt.
      if (requests >= kRequestsPerRound) RunRound(*mesh, requests);
      tc.removeObstacle(ref);
      ++requests;
    }
    r.refs.clear();
    r.applied = false;
    if (want) {
      // Must be stored before AddCut, which reads the shape from the record.
      r.cut = shape;
      r.applied = true;
      AddCut(*mesh, r, requests);
    }
    // Safe to reuse the slot only here, after the removal requests for its refs have been made.
    if (!r.live) Free(i);
  }
  // Requests only queue up in the tile cache; without this last round the final few would not
  // reach the mesh.
  RunRound(*mesh, requests);
  return rebuilt_;
}

// Counts in the tile cache rather than the records, so a box cut in four pieces counts four.
int ObstacleCarver::slotsInUse(const BakedNavMesh* mesh) const {
  if (!mesh) return 0;
  int used = 0;
  for (int i = 0; i < mesh->tileCache->getObstacleCount(); ++i)
    if (mesh->tileCache->getObstacle(i)->state != DT_OBSTACLE_EMPTY) ++used;
  return used;
}

void ObstacleCarver::AppendDebugShapes(std::vector<NavMeshObstacleDebugShape>& out) const {
  for (const Record& r : records_) {
    if (!r.used || !r.live) continue;
    NavMeshObstacle* o = r.obstacle.get();
    if (!o) continue;
    NavMeshObstacleDebugShape s = o->worldShape();
    // Replaces the component's request with the actual state: a cut refused, or clear of every
    // tile, shows as not carving.
    s.carving = r.applied && !r.refs.empty();
    out.push_back(s);
  }
}

}  // namespace rr::nav
