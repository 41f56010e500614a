/*
 * Turns triangle geometry and agent settings into a tiled navigation mesh, and answers
 * nearest-polygon searches on it. A bake checks the settings, sorts triangles into square tiles,
 * voxelises each tile into compressed height layers, hands those layers to a Detour tile cache,
 * and has the cache build the navigation tiles that the query then searches. The cache keeps
 * pointers to the allocator, compressor and mesh process inside the baked object, so these must
 * live as long as the cache does. The area conversion run during tile building and the filter
 * built from an area mask rely on the same rule of one flag bit per area.
 */
#include "engine/navigation/nav_mesh_baker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace rr::nav {
namespace {

// Size of the query's search node pool. It bounds how far one path search can spread, so a search
// that uses it up yields a partial path.
constexpr int kQueryNodes = 4096;

// Smallest power of two not below v: 5 gives 8, 8 stays 8, and anything up to 1 gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Rounds up, and is exact for the powers of two NextPow2 returns: 512 gives 9, 1 gives 0.
int Log2(int v) {
  int bits = 0;
  while ((1 << bits) < v) ++bits;
  return bits;
}

bool Finite(float v) { return std::isfinite(v); }

constexpr float kMaxAgentCells = 255;

// Returns the first broken rule, or an empty string when all hold. Each float is tested for
// finiteness first because a NaN compares false with everything and would slip through the range
// tests. The cell sizes are checked before the ratios below divide by them.
std::string ValidateSettings(const NavMeshBuildSettings& s) {
  if (!Finite(s.agentRadius) || s.agentRadius < 0) return "agentRadius must be 0 or more";
  if (!Finite(s.agentHeight) || s.agentHeight <= 0) return "agentHeight must be more than 0";
  if (!Finite(s.agentClimb) || s.agentClimb < 0) return "agentClimb must be 0 or more";
  if (!Finite(s.agentSlope) || s.agentSlope < 0 || s.agentSlope > 89) return "agentSlope must be within [0, 89]";
  if (!Finite(s.cellSize) || s.cellSize < 0.01f) return "cellSize must be at least 0.01";
  if (!Finite(s.cellHeight) || s.cellHeight < 0.01f) return "cellHeight must be at least 0.01";
  // The layer header stores a tile's width and height in single bytes, hence the upper limit of
  // 255.
  if (s.tileSize < 16 || s.tileSize > 255) return "tileSize must be within [16, 255]";
  if (s.maxObstacles < 1 || s.maxObstacles > 65535) return "maxObstacles must be within [1, 65535]";
  // Recast counts an agent in voxels, and a layer's heights in bytes.
  if (s.agentRadius / s.cellSize > kMaxAgentCells) return "agentRadius must be at most 255 cellSize";
  if (s.agentHeight / s.cellHeight > kMaxAgentCells) return "agentHeight must be at most 255 cellHeight";
  if (s.agentClimb / s.cellHeight > kMaxAgentCells) return "agentClimb must be at most 255 cellHeight";
  return {};
}

// Everything one tile's voxelisation needs, fixed for the whole bake.
struct TileGrid {
  float bmin[3], bmax[3];
  float cs, ch, tileWorld;
  int tileSize, border, tilesX, tilesZ;
  int walkableHeight, walkableClimb, walkableRadius;
  float walkableSlope;
};

// One compressed layer in memory from Detour's allocator. Nothing frees it automatically: it must
// either reach the tile cache or go to dtFree.
struct LayerBlob {
  unsigned char* data;
  int size;
};

// Frees Recast's working data however a tile's build ends.
struct TileScratch {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcHeightfieldLayerSet* layers = nullptr;
  ~TileScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeHeightfieldLayerSet(layers);
  }
};

// Voxelises one tile and appends a blob per walkable layer to out. A tile may succeed and append
// nothing. On failure, blobs already appended stay in out, so the caller has to free them.
bool BuildTileLayers(const TileGrid& g, const NavMeshBuildGeometry& geometry, const std::vector<unsigned char>& areas,
                     const std::vector<int>& tileTriangles, int tx, int tz, dtTileCacheCompressor& compressor,
                     std::vector<LayerBlob>& out) {
  rcContext ctx(false);
  TileScratch scratch;
  // The border is added on both sides: tileSize 64 with a border of 6 gives a 76-cell field. It
  // lets the filters and the erosion see geometry beyond the tile's edge, so neighbouring tiles
  // agree where they meet.
  const int size = g.tileSize + g.border * 2;
  float bmin[3] = {g.bmin[0] + tx * g.tileWorld - g.border * g.cs, g.bmin[1],
                   g.bmin[2] + tz * g.tileWorld - g.border * g.cs};
  float bmax[3] = {g.bmin[0] + (tx + 1) * g.tileWorld + g.border * g.cs, g.bmax[1],
                   g.bmin[2] + (tz + 1) * g.tileWorld + g.border * g.cs};

  scratch.solid = rcAllocHeightfield();
  if (!scratch.solid || !rcCreateHeightfield(&ctx, *scratch.solid, size, size, bmin, bmax, g.cs, g.ch)) return false;

  // Only the index list is cut down to this tile. The indices still refer to the full vertex
  // array, which is passed whole.
  std::vector<int> tris;
  std::vector<unsigned char> triAreas;
  tris.reserve(tileTriangles.size() * 3);
  triAreas.reserve(tileTriangles.size());
  const std::vector<int>& all = geometry.triangles();
  for (int t : tileTriangles) {
    tris.insert(tris.end(), {all[t * 3], all[t * 3 + 1], all[t * 3 + 2]});
    triAreas.push_back(areas[t]);
  }
  const int vertexCount = static_cast<int>(geometry.vertices().size() / 3);
  if (!rcRasterizeTriangles(&ctx, geometry.vertices().data(), vertexCount, tris.data(), triAreas.data(),
                            static_cast<int>(triAreas.size()), *scratch.solid, g.walkableClimb))
    return false;

  // This filter can make spans walkable again, such as kerbs no higher than the climb, so it runs
  // before the two filters that take walkability away. Run later, it could undo their results.
  rcFilterLowHangingWalkableObstacles(&ctx, g.walkableClimb, *scratch.solid);
  rcFilterLedgeSpans(&ctx, g.walkableHeight, g.walkableClimb, *scratch.solid);
  rcFilterWalkableLowHeightSpans(&ctx, g.walkableHeight, *scratch.solid);

  scratch.compact = rcAllocCompactHeightfield();
  if (!scratch.compact ||
      !rcBuildCompactHeightfield(&ctx, g.walkableHeight, g.walkableClimb, *scratch.solid, *scratch.compact))
    return false;
  // The solid field is no longer needed once the compact one exists, so its memory is released
  // early. The pointer is cleared because the scratch destructor frees it again.
  rcFreeHeightField(scratch.solid);
  scratch.solid = nullptr;
  // Shrinks the walkable area by the agent's radius, so that a path can treat the agent as a point
  // and still keep its body clear of walls and edges.
  if (!rcErodeWalkableArea(&ctx, g.walkableRadius, *scratch.compact)) return false;

  scratch.layers = rcAllocHeightfieldLayerSet();
  if (!scratch.layers ||
      !rcBuildHeightfieldLayers(&ctx, *scratch.compact, g.border, g.walkableHeight, *scratch.layers))
    return false;

  for (int i = 0; i < scratch.layers->nlayers; ++i) {
    const rcHeightfieldLayer& layer = scratch.layers->layers[i];
    dtTileCacheLayerHeader header;
    std::memset(&header, 0, sizeof(header));
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    // Detour's tile grid is two-dimensional, so its y is the world's z, here and in miny and maxy.
    // Layers stacked at the same x and z differ only in tlayer.
    header.tx = tx;
    header.ty = tz;
    header.tlayer = i;
    dtVcopy(header.bmin, layer.bmin);
    dtVcopy(header.bmax, layer.bmax);
    header.width = static_cast<unsigned char>(layer.width);
    header.height = static_cast<unsigned char>(layer.height);
    header.minx = static_cast<unsigned char>(layer.minx);
    header.maxx = static_cast<unsigned char>(layer.maxx);
    header.miny = static_cast<unsigned char>(layer.miny);
    header.maxy = static_cast<unsigned char>(layer.maxy);
    header.hmin = static_cast<unsigned short>(layer.hmin);
    header.hmax = static_cast<unsigned short>(layer.hmax);
    LayerBlob blob{nullptr, 0};
    if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons,
                                             &blob.data, &blob.size)))
      return false;
    out.push_back(blob);
  }
  return true;
}

}  // namespace

// Copies the bytes unchanged. The size is checked before the copy, so a destination that is too
// small is left untouched.
dtStatus StoredLayerCompressor::compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                                         const int maxCompressedSize, int* compressedSize) {
  if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(compressed, buffer, bufferSize);
  *compressedSize = bufferSize;
  return DT_SUCCESS;
}

dtStatus StoredLayerCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                           unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
  if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(buffer, compressed, compressedSize);
  *bufferSize = compressedSize;
  return DT_SUCCESS;
}

// Runs on each tile as the cache builds it. The walkable area becomes 0 and so gets flag 1; area 3
// gets flag 8. The mask with 15 keeps the shift inside the 16-bit flags, so areas 16 apart share a
// bit. A polygon left with no flag would be rejected by every filter.
void AreaFlagsProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
  for (int i = 0; i < params->polyCount; ++i) {
    if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
    polyFlags[i] = static_cast<unsigned short>(1u << (polyAreas[i] & 15));
  }
}

// Only the low 16 bits of the mask count, matching the width of polygon flags: -1 admits every
// area, 0 admits none.
dtQueryFilter FilterFor(int areaMask) {
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
  filter.setExcludeFlags(0);
  return filter;
}

// The query goes first because it points into navMesh. Pointers still null after a bake that
// stopped early are harmless, since Detour's free functions ignore null.
BakedNavMesh::~BakedNavMesh() {
  dtFreeNavMeshQuery(query);
  dtFreeTileCache(tileCache);  // before the allocator, compressor and process it points to
  dtFreeNavMesh(navMesh);
}

namespace {
// Nearest to a point that may lie outside the (clipped) search box; the same measure as
// Detour's own search: over a polygon, height within the climb counts as no distance.
class NearestPolyQuery : public dtPolyQuery {
 public:
  NearestPolyQuery(const dtNavMeshQuery& query, const float* point) : query_(query), point_(point) {}
  // Detour hands over polygons in batches, so the best result is kept in members across calls.
  // With a climb of 0.4, a point 1.0 above a polygon scores 0.6 squared, 0.36, and one 0.3 above
  // scores 0. On a tie the earlier polygon stays.
  void process(const dtMeshTile* tile, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      bool over = false;
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], point_, closest, &over))) continue;
      float diff[3];
      dtVsub(diff, point_, closest);
      const float d = over ? dtSqr(std::max(std::fabs(diff[1]) - tile->header->walkableClimb, 0.0f)) : dtVlenSqr(diff);
      if (d < bestDistance) {
        bestDistance = d;
        best = refs[i];
        dtVcopy(nearest, closest);
      }
    }
  }
  dtPolyRef best = 0;
  float bestDistance = INFINITY;
  float nearest[3] = {0, 0, 0};

 private:
  const dtNavMeshQuery& query_;
  const float* point_;
};
}  // namespace

// Clips the box axis by axis, then lets Detour search if nothing was cut off, or measures
// candidates itself if something was. When it returns false, nearest may not have been written.
bool FindNearestPoly(const BakedNavMesh& mesh, const float* point, const float* halfExtents,
                     const dtQueryFilter& filter, dtPolyRef& ref, float* nearest) {
  ref = 0;
  float lo[3], hi[3];
  bool clipped = false;
  for (int i = 0; i < 3; ++i) {
    lo[i] = point[i] - halfExtents[i];
    hi[i] = point[i] + halfExtents[i];
    if (lo[i] < mesh.bmin[i]) lo[i] = mesh.bmin[i], clipped = true;
    if (hi[i] > mesh.bmax[i]) hi[i] = mesh.bmax[i], clipped = true;
    // Written as a negation so that a NaN coordinate is also rejected.
    if (!(lo[i] <= hi[i])) return false;  // the box misses the mesh
  }
  if (!clipped) {
    mesh.query->findNearestPoly(point, halfExtents, &filter, &ref, nearest);
    return ref != 0;
  }
  // The clipped box has a new centre, and Detour's own search would measure from there. For a mesh
  // starting at x = 0, a point at x = -5 with half extent 10 gives a box from 0 to 5 centred on
  // 2.5, so NearestPolyQuery measures from the original point instead.
  float center[3], half[3];
  for (int i = 0; i < 3; ++i) {
    center[i] = (lo[i] + hi[i]) * 0.5f;
    half[i] = (hi[i] - lo[i]) * 0.5f;
  }
  NearestPolyQuery q(*mesh.query, point);
  mesh.query->queryPolygons(center, half, &filter, &q);
  ref = q.best;
  if (ref) dtVcopy(nearest, q.nearest);
  return ref != 0;
}

// Each early return destroys the partly filled mesh, whose destructor frees what was allocated so
// far. Layer blobs not yet given to the tile cache are outside it and need freeBlobs.
std::unique_ptr<BakedNavMesh> Bake(const NavMeshBuildSettings& settings, const NavMeshBuildGeometry& geometry,
                                   std::string& error) {
  error = ValidateSettings(settings);
  if (!error.empty()) return nullptr;
  if (geometry.empty()) {
    error = "there is no static solid geometry on the walkable or obstacle layers";
    return nullptr;
  }

  // The voxel grid over the geometry's bounds, cut into square tiles.
  TileGrid g{};
  const std::vector<float>& verts = geometry.vertices();
  const int vertexCount = static_cast<int>(verts.size() / 3);
  rcCalcBounds(verts.data(), vertexCount, g.bmin, g.bmax);
  g.cs = settings.cellSize;
  g.ch = settings.cellHeight;
  g.tileSize = settings.tileSize;
  g.tileWorld = g.tileSize * g.cs;
  // Rounding goes against the agent: height and radius up, climb down. With cells of 0.2, a height
  // of 1.9 becomes 10, a climb of 0.5 becomes 2 and a radius of 0.5 becomes 3, which makes the
  // border 6.
  g.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / g.ch)));
  g.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / g.ch));
  g.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / g.cs));
  g.walkableSlope = settings.agentSlope;
  g.border = g.walkableRadius + 3;
  g.bmax[1] += settings.agentHeight;  // headroom above the highest surface
  // Counted in doubles first: geometry far out (or past float's range) makes more tiles than
  // an int holds.
  const double tilesX = std::max(1.0, std::ceil((double{g.bmax[0]} - g.bmin[0]) / g.tileWorld));
  const double tilesZ = std::max(1.0, std::ceil((double{g.bmax[2]} - g.bmin[2]) / g.tileWorld));
  // The negated test also catches NaN. Both counts are at least 1, so a product within 65536 means
  // each fits an int in the casts below.
  if (!(tilesX * tilesZ <= (1 << 16))) {
    error = "the level is too large for this cellSize and tileSize";
    return nullptr;
  }
  g.tilesX = static_cast<int>(tilesX);
  g.tilesZ = static_cast<int>(tilesZ);

  // Walkable triangles keep Recast's walkable area where flat enough; the rest only block.
  const std::vector<int>& tris = geometry.triangles();
  const int triCount = geometry.triangleCount();
  std::vector<unsigned char> areas(triCount, RC_NULL_AREA);
  // A slope limit of 45 degrees needs an upward normal part above about 0.707. Undersides have a
  // negative one and never pass, which is why the winding of the input matters. Zero-area
  // triangles keep the null area.
  const float minUp = std::cos(g.walkableSlope * 3.14159265f / 180.0f);
  for (int t = 0; t < triCount; ++t) {
    if (!geometry.walkable(t)) continue;
    const float* a = &verts[tris[t * 3] * 3];
    const float* b = &verts[tris[t * 3 + 1] * 3];
    const float* c = &verts[tris[t * 3 + 2] * 3];
    float e0[3], e1[3], n[3];
    dtVsub(e0, b, a);
    dtVsub(e1, c, a);
    dtVcross(n, e0, e1);
    float len = dtVlen(n);
    if (len > 0 && n[1] / len > minUp) areas[t] = RC_WALKABLE_AREA;
  }

  // Which triangles reach into each tile (with its border).
  std::vector<std::vector<int>> tileTris(static_cast<std::size_t>(g.tilesX) * g.tilesZ);
  // Must match the border BuildTileLayers adds. With tiles 12.8 wide and a pad of 1.2, a triangle
  // from x = 13 to 14 lies in tile 1, but 13 - 1.2 = 11.8 lists it for tile 0 too. The clamps hold
  // padded bounds inside the grid.
  const float pad = g.border * g.cs;
  for (int t = 0; t < triCount; ++t) {
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (int k = 0; k < 3; ++k) {
      const float* v = &verts[tris[t * 3 + k] * 3];
      lo[0] = std::min(lo[0], v[0]);
      hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]);
      hi[1] = std::max(hi[1], v[2]);
    }
    int x0 = std::clamp(static_cast<int>(std::floor((lo[0] - pad - g.bmin[0]) / g.tileWorld)), 0, g.tilesX - 1);
    int x1 = std::clamp(static_cast<int>(std::floor((hi[0] + pad - g.bmin[0]) / g.tileWorld)), 0, g.tilesX - 1);
    int z0 = std::clamp(static_cast<int>(std::floor((lo[1] - pad - g.bmin[2]) / g.tileWorld)), 0, g.tilesZ - 1);
    int z1 = std::clamp(static_cast<int>(std::floor((hi[1] + pad - g.bmin[2]) / g.tileWorld)), 0, g.tilesZ - 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) tileTris[static_cast<std::size_t>(z) * g.tilesX + x].push_back(t);
  }

  // Created before the tiles because its compressor packs them, and on the heap because the tile
  // cache will keep the addresses of its members.
  auto baked = std::make_unique<BakedNavMesh>();
  baked->settings = settings;
  std::vector<LayerBlob> blobs;
  auto freeBlobs = [&blobs] {
    for (LayerBlob& b : blobs) dtFree(b.data);
    blobs.clear();
  };
  for (int z = 0; z < g.tilesZ; ++z)
    for (int x = 0; x < g.tilesX; ++x) {
      const auto& list = tileTris[static_cast<std::size_t>(z) * g.tilesX + x];
      if (list.empty()) continue;
      if (!BuildTileLayers(g, geometry, areas, list, x, z, baked->compressor_, blobs)) {
        freeBlobs();
        error = "voxelising a tile failed (out of memory or too many overlapping floors)";
        return nullptr;
      }
    }
  if (blobs.empty()) {
    error = "no surface is walkable with these settings";
    return nullptr;
  }

  // Tile and polygon ids share 22 bits of a polygon reference; the rest is the salt.
  const int maxTiles = NextPow2(static_cast<int>(blobs.size()));
  const int tileBits = Log2(maxTiles);
  const int polyBits = std::min(16, 22 - tileBits);
  if (polyBits < 8) {
    freeBlobs();
    error = "the level has too many tiles; raise tileSize or cellSize";
    return nullptr;
  }

  dtTileCacheParams tcParams;
  std::memset(&tcParams, 0, sizeof(tcParams));
  dtVcopy(tcParams.orig, g.bmin);
  tcParams.cs = g.cs;
  tcParams.ch = g.ch;
  tcParams.width = g.tileSize;
  tcParams.height = g.tileSize;
  // The cache takes agent sizes in world units, unlike the voxel counts in TileGrid. Its width and
  // height above leave out the border, which the layers no longer contain.
  tcParams.walkableHeight = settings.agentHeight;
  tcParams.walkableRadius = settings.agentRadius;
  tcParams.walkableClimb = settings.agentClimb;
  tcParams.maxSimplificationError = 1.3f;
  tcParams.maxTiles = maxTiles;
  tcParams.maxObstacles = settings.maxObstacles;
  baked->tileCache = dtAllocTileCache();
  if (!baked->tileCache ||
      dtStatusFailed(baked->tileCache->init(&tcParams, &baked->alloc_, &baked->compressor_, &baked->process_))) {
    freeBlobs();
    error = "could not set up the tile cache";
    return nullptr;
  }
  for (std::size_t i = 0; i < blobs.size(); ++i) {
    // With this flag the cache owns a blob once addTile succeeds. On failure it has not taken blob
    // i, so that one and the rest are freed here, while the earlier ones go with the cache.
    if (dtStatusFailed(baked->tileCache->addTile(blobs[i].data, blobs[i].size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      for (std::size_t j = i; j < blobs.size(); ++j) dtFree(blobs[j].data);
      blobs.clear();
      error = "could not store a tile layer";
      return nullptr;
    }
  }
  baked->tileLayerCount = static_cast<int>(blobs.size());
  blobs.clear();  // owned by the tile cache now

  // Origin and tile size must equal the cache's, since the cache places its tiles here by the same
  // grid coordinates.
  dtNavMeshParams nmParams;
  std::memset(&nmParams, 0, sizeof(nmParams));
  dtVcopy(nmParams.orig, g.bmin);
  nmParams.tileWidth = g.tileWorld;
  nmParams.tileHeight = g.tileWorld;
  nmParams.maxTiles = maxTiles;
  nmParams.maxPolys = 1 << polyBits;
  baked->navMesh = dtAllocNavMesh();
  if (!baked->navMesh || dtStatusFailed(baked->navMesh->init(&nmParams))) {
    error = "could not set up the navigation mesh";
    return nullptr;
  }
  // Grid positions without layers build nothing and still count as success.
  for (int z = 0; z < g.tilesZ; ++z)
    for (int x = 0; x < g.tilesX; ++x)
      if (dtStatusFailed(baked->tileCache->buildNavMeshTilesAt(x, z, baked->navMesh))) {
        error = "building a navigation tile failed";
        return nullptr;
      }

  // The x and z bounds grow to whole tiles: geometry 100 wide in 8 tiles of 12.8 gives 102.4.
  // FindNearestPoly clips its boxes to these bounds.
  dtVcopy(baked->bmin, g.bmin);
  dtVcopy(baked->bmax, g.bmax);
  baked->bmax[0] = std::max(g.bmax[0], g.bmin[0] + g.tilesX * g.tileWorld);
  baked->bmax[2] = std::max(g.bmax[2], g.bmin[2] + g.tilesZ * g.tileWorld);

  baked->query = dtAllocNavMeshQuery();
  if (!baked->query || dtStatusFailed(baked->query->init(baked->navMesh, kQueryNodes))) {
    error = "could not set up path queries";
    return nullptr;
  }
  return baked;
}

}  // namespace rr::nav
