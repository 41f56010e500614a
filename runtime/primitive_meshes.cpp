#include "runtime/primitive_meshes.h"

#include <cmath>

namespace rr {
namespace {

constexpr float kPi = 3.14159265358979f;

void AddQuad(Mesh& m, Vector3 origin, Vector3 u, Vector3 v, Vector3 n) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const Vector3 corners[4] = {origin, origin + u, origin + u + v, origin + v};
  for (const Vector3& c : corners) {
    m.vertices.push_back(c);
    m.normals.push_back(n);
  }
  // Every primitive winds its triangles the same way: (b - a) x (c - a) points out.
  if (Dot(Cross(u, v), n) >= 0)
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  else
    m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

Mesh Box() {
  Mesh m;
  m.name = "Box";
  const float h = 0.5f;
  // Each face: origin corner, two edges, so that u x v points along the normal.
  AddQuad(m, {h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
  AddQuad(m, {-h, -h, h}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});
  AddQuad(m, {-h, h, -h}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
  AddQuad(m, {-h, -h, h}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0});
  AddQuad(m, {h, -h, h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  AddQuad(m, {-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
  return m;
}

Mesh Plane() {
  Mesh m;
  m.name = "Plane";
  AddQuad(m, {-5, 0, -5}, {0, 0, 10}, {10, 0, 0}, {0, 1, 0});
  return m;
}

// A surface of revolution around y from a profile of (radius, y, normal radial, normal y).
struct ProfilePoint {
  float r, y, nr, ny;
};

void Lathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const auto rings = static_cast<std::uint32_t>(profile.size());
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float c = std::cos(a), sn = std::sin(a);
    for (const ProfilePoint& p : profile) {
      m.vertices.emplace_back(p.r * c, p.y, p.r * sn);
      m.normals.push_back(Normalized(Vector3(p.nr * c, p.ny, p.nr * sn)));
    }
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
    for (std::uint32_t i = 0; i + 1 < rings; ++i) {
      const std::uint32_t a = base + s * rings + i, b = a + rings;
      m.triangles.insert(m.triangles.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
}

std::vector<ProfilePoint> SphereProfile(float radius, float yOffsetBottom, float yOffsetTop, int rings) {
  // From the bottom pole to the top pole; the lower half is shifted by yOffsetBottom and the
  // upper half by yOffsetTop, which turns a sphere into a capsule.
  std::vector<ProfilePoint> p;
  for (int i = 0; i <= rings; ++i) {
    const float t = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
    const float nr = std::cos(t), ny = std::sin(t);
    const float shift = ny < 0 || (ny == 0 && i < rings / 2) ? yOffsetBottom : yOffsetTop;
    p.push_back({radius * nr, radius * ny + shift, nr, ny});
    if (i == rings / 2 && yOffsetTop != yOffsetBottom) p.push_back({radius * nr, radius * ny + yOffsetTop, nr, ny});
  }
  return p;
}

Mesh Sphere() {
  Mesh m;
  m.name = "Sphere";
  Lathe(m, SphereProfile(0.5f, 0, 0, 8), 12);
  return m;
}

Mesh Capsule() {
  Mesh m;
  m.name = "Capsule";
  Lathe(m, SphereProfile(0.5f, -0.5f, 0.5f, 8), 12);
  return m;
}

Mesh Cylinder() {
  Mesh m;
  m.name = "Cylinder";
  Lathe(m, {{0, -1, 0, -1}, {0.5f, -1, 0, -1}, {0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}, {0.5f, 1, 0, 1}, {0, 1, 0, 1}}, 12);
  return m;
}

Mesh Cone() {
  Mesh m;
  m.name = "Cone";
  const float slope = std::sqrt(1.0f / 1.25f);  // side normal of a cone 1 high with radius 0.5
  Lathe(m, {{0, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}, {0.5f, -0.5f, slope, 0.5f * slope},
            {0, 0.5f, slope, 0.5f * slope}}, 12);
  return m;
}

}  // namespace

Mesh BuildPrimitiveMesh(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box: return Box();
    case PrimitiveType::Sphere: return Sphere();
    case PrimitiveType::Capsule: return Capsule();
    case PrimitiveType::Cylinder: return Cylinder();
    case PrimitiveType::Plane: return Plane();
    case PrimitiveType::Cone: return Cone();
  }
  return Box();
}

}  // namespace rr
