#pragma once
// A generated triangle mesh in its object's local space, shared between renderers.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/bounds.h"

namespace rr {

struct Mesh {
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;     // one per vertex, or empty to let the renderer derive them
  std::vector<Vector2> uv;          // one per vertex, or empty
  std::vector<std::uint32_t> triangles;  // three indices per triangle, clockwise seen from the front

  // Indices within range, a whole number of triangles and matching attribute counts.
  bool IsValid() const;
  // The local box around every vertex; empty (zero extents at the origin) without vertices.
  Bounds bounds() const;
  // Per-vertex normals from the triangles (area weighted).
  void RecalculateNormals();
};

}  // namespace rr
