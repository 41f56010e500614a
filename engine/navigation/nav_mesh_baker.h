#pragma once
// Internal to engine/navigation: the Recast/Detour side of a baked mesh. Only the navigation
// sources include this header (it pulls in Detour).
#include <memory>
#include <string>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include "engine/navigation/nav_mesh_build_geometry.h"
#include "engine/navigation/nav_mesh_build_settings.h"

namespace rr::nav {

// Layers are stored as they are: they are small, and a carve decompresses one per rebuild.
struct StoredLayerCompressor final : dtTileCacheCompressor {
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override;
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override;
};

// Rebuilt tiles come out with Recast's walkable area; give them area 0 and its flag bit.
struct AreaFlagsProcess final : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

// A polygon's flags are 1 << its area, so an area mask is a Detour include mask.
dtQueryFilter FilterFor(int areaMask);

class BakedNavMesh {
 public:
  ~BakedNavMesh();
  NavMeshBuildSettings settings;
  dtTileCache* tileCache = nullptr;
  dtNavMesh* navMesh = nullptr;
  dtNavMeshQuery* query = nullptr;  // for the system's own queries, on the main thread only
  int tileLayerCount = 0;
  float bmin[3] = {0, 0, 0};  // the box every tile lies in
  float bmax[3] = {0, 0, 0};

 private:
  friend std::unique_ptr<BakedNavMesh> Bake(const NavMeshBuildSettings&, const NavMeshBuildGeometry&, std::string&);
  dtTileCacheAlloc alloc_;
  StoredLayerCompressor compressor_;
  AreaFlagsProcess process_;
};

// Voxelises the geometry tile by tile into a tile cache and builds every navigation tile.
// Null with a reason in error for bad settings, empty geometry or a failed build.
std::unique_ptr<BakedNavMesh> Bake(const NavMeshBuildSettings& settings, const NavMeshBuildGeometry& geometry,
                                   std::string& error);

// The polygon nearest point within point ± halfExtents, as dtNavMeshQuery::findNearestPoly
// finds it, but with the search box clipped to the mesh's tiles first: Detour visits every tile
// position a box covers, present or not, so a box far wider than the level would cost time in
// proportion to its area. False (ref 0) when nothing is within the box.
bool FindNearestPoly(const BakedNavMesh& mesh, const float* point, const float* halfExtents,
                     const dtQueryFilter& filter, dtPolyRef& ref, float* nearest);

inline const float* Ptr(const Vector3& v) { return &v.x; }
inline float* Ptr(Vector3& v) { return &v.x; }
inline Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace rr::nav
