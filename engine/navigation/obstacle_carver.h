#pragma once
// Internal to engine/navigation: turns NavMeshObstacle carving requests into tile cache
// obstacles. Only obstacles that reach a tile get a tile cache slot (the tile cache never
// frees a slot that touches no tile); an obstacle over more tiles than one tile cache obstacle
// may touch is cut in pieces; and requests go in rounds small enough that none of their tiles
// is dropped from the rebuild list.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/navigation/nav_mesh_debug_geometry.h"

namespace rr {
class NavMeshObstacle;
}

namespace rr::nav {

class BakedNavMesh;

class ObstacleCarver {
 public:
  int Add(NavMeshObstacle& obstacle);
  // The obstacle's cut is taken back at the next Sync.
  void Remove(int slot);
  // Applies every change of carving, shape or pose to the mesh and rebuilds the touched
  // tiles. True when any tile was rebuilt.
  bool Sync(BakedNavMesh* mesh);
  // The tile cache went away (a new bake, or none): every cut is made again on the next Sync.
  void Forget();

  int slotsInUse(const BakedNavMesh* mesh) const;
  int tileRebuilds() const { return tileRebuilds_; }
  void ResetTileRebuilds() { tileRebuilds_ = 0; }
  void AppendDebugShapes(std::vector<NavMeshObstacleDebugShape>& out) const;

 private:
  struct Record {
    Ref<NavMeshObstacle> obstacle;
    NavMeshObstacleDebugShape cut;  // the shape applied, while applied
    std::vector<std::uint32_t> refs;  // its tile cache obstacles; none when it reaches no tile
    bool used = false;
    bool live = false;              // registered by an enabled component
    bool applied = false;
    bool warnedShape = false;
    bool warnedWide = false;
  };
  struct Piece;
  void AddCut(BakedNavMesh& mesh, Record& record, int& requests);
  void AddPiece(BakedNavMesh& mesh, Record& record, const Piece& piece, int depth, int& requests);
  void RunRound(BakedNavMesh& mesh, int& requests);
  void Free(int slot);

  std::vector<Record> records_;
  std::vector<int> free_;
  int tileRebuilds_ = 0;
  bool rebuilt_ = false;
  bool warnedFull_ = false;
  bool warnedUpdate_ = false;
};

}  // namespace rr::nav
