/*
 * Validates a triangle mesh and derives its box and normals, computed afresh from the arrays on
 * each call.
 */
#include "engine/render/mesh.h"

namespace rr {

bool Mesh::IsValid() const {
  if (triangles.size() % 3 != 0) return false;
  if (!normals.empty() && normals.size() != vertices.size()) return false;
  if (!uv.empty() && uv.size() != vertices.size()) return false;
  for (std::uint32_t i : triangles)
    if (i >= vertices.size()) return false;
  return true;
}

Bounds Mesh::bounds() const {
  Bounds b;
  if (vertices.empty()) return b;
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const Vector3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  b.SetMinMax(lo, hi);
  return b;
}

void Mesh::RecalculateNormals() {
  // Resized before the check, so a stale normal count cannot fail IsValid; an invalid mesh ends
  // with zero normals.
  normals.assign(vertices.size(), Vector3(0.0f));
  if (!IsValid()) return;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    std::uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out of the front.
    Vector3 n = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // The cross product's length is twice the triangle's area, so adding it unnormalised gives
    // larger faces more weight.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) n = Normalized(n);
}

}  // namespace rr
