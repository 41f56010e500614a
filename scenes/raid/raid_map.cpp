#include "scenes/raid/raid_map.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "scenes/common/props.h"

namespace rr {

namespace {

using layout::Json;

int Layer(const char* name) { return LayerMask::NameToLayer(name); }

// A slab from start to end (both on its top surface), width across.
void Ramp(const std::string& name, Transform* parent, const Vector3& start, const Vector3& end, float width, Color color) {
  constexpr float kThickness = 0.3f;
  Vector3 along = end - start;
  float length = Magnitude(along);
  if (length <= 0.01f) return;
  Quaternion rotation = LookRotation(along / length);
  Vector3 center = (start + end) * 0.5f - (rotation * Vec3::up) * (kThickness * 0.5f);
  props::SolidBox(name, parent, center, rotation, {width, kThickness, length}, color, Layer("Ground"));
}

// Flat strips that take the eye from base to base, a little over the ground.
void BuildPaths(const Json& paths, Transform* env) {
  const float width = layout::Number(paths, "width", 2.4f);
  const Color color = layout::Colour(paths, "color", Color::FromHex(0xB49A68));
  const Color edge = layout::Colour(paths, "edgeColor", Color::FromHex(0x8E7A52));
  int n = 0;
  for (const Json& leg : layout::Member(paths, "legs")) {
    if (!leg.is_array() || leg.size() < 2) continue;
    // A point that is no [x, z] on the map is left out (with one error), and so are its strips.
    auto point = [](const Json& xz) -> std::optional<Vector3> {
      if (!xz.is_array() || xz.size() != 2) {
        layout::Report(xz, {}, xz.dump() + " is not a point [x, z]; left out");
        return std::nullopt;
      }
      const auto x = layout::NumberValue(xz[0], -layout::kMaxDistance, layout::kMaxDistance);
      const auto z = layout::NumberValue(xz[1], -layout::kMaxDistance, layout::kMaxDistance);
      if (!x || !z) return std::nullopt;
      return Vector3(*x, 0, *z);
    };
    for (std::size_t i = 0; i + 1 < leg.size(); ++i) {
      const std::optional<Vector3> from = point(leg[i]), to = point(leg[i + 1]);
      if (!from || !to) continue;
      const Vector3 a = *from, b = *to;
      const Vector3 along = b - a;
      const float length = Magnitude(along);
      if (length < 0.1f) continue;
      const Quaternion turn = LookRotation(along / length);
      const std::string name = "Path" + std::to_string(n++);
      // The edge strip under the path shows as a darker border; the joints overlap by a width.
      // The path goes first, so the edge is shaded only where it shows.
      for (const auto& [part, w, y] : {std::tuple{"", width, 0.02f}, std::tuple{"Edge", width + 0.5f, 0.012f}}) {
        GameObject* g = props::Look(name + part, env, PrimitiveType::Box, (a + b) * 0.5f + Vector3(0, y - 0.01f, 0),
                                    {w, 0.02f, length + width}, *part ? edge : color);
        g->transform()->SetRotation(turn);
        g->GetComponent<MeshRenderer>()->castShadows = false;
      }
    }
  }
}

// The ground as tiles in two shades with a darker seam between them, over the solid ground
// (which shows only in the seams). The tiles are made first, so the ground under them is never
// shaded.
void BuildGroundTiles(const Json& ground, Transform* env) {
  const Vector3 size = layout::Vec3(ground, "size", {64, 1, 64});
  const float tile = std::max(1.0f, layout::Number(ground, "tile", 8));
  const Color a = layout::Colour(ground, "color", Color::FromHex(0x5E7F45));
  const Color b = layout::Colour(ground, "altColor", Color::FromHex(0x577840));
  const int nx = static_cast<int>(size.x / tile), nz = static_cast<int>(size.z / tile);
  for (int i = 0; i < nx; ++i)
    for (int k = 0; k < nz; ++k) {
      const Vector3 centre(-size.x * 0.5f + tile * (static_cast<float>(i) + 0.5f), 0.005f,
                           -size.z * 0.5f + tile * (static_cast<float>(k) + 0.5f));
      // A touch of each tile's own, so the checker does not look printed.
      const float jitter = 1 + 0.035f * std::sin(static_cast<float>(i * 7 + k * 13));
      const Color c = (i + k) % 2 ? a : b;
      GameObject* g = props::Look("Tile", env, PrimitiveType::Box, centre, {tile - 0.12f, 0.01f, tile - 0.12f},
                                  Color(c.r * jitter, c.g * jitter, c.b * jitter));
      g->GetComponent<MeshRenderer>()->castShadows = false;
    }
}

// Crates, lamps and fences from data: furniture that tells the map's parts apart.
void BuildProps(const Json& list, Transform* env) {
  GameObject* root = GameObject::Create("Props", env);
  Transform* t = root->transform();
  int n = 0;
  for (const Json& c : layout::Member(list, "crates"))
    props::Crate("Crate" + std::to_string(n++), t, layout::Vec3(c, "at", Vec3::zero), layout::Number(c, "size", 1),
                 layout::Number(c, "turn", 0), Layer("Default"));
  const Color light = layout::Colour(list, "lampColor", Color::FromHex(0xFFD98A));
  n = 0;
  for (const Json& l : layout::Member(list, "lamps"))
    props::Lamp("Lamp" + std::to_string(n++), t, layout::Vec3(l, "at", Vec3::zero), layout::Number(l, "height", 3), light,
                Layer("Default"));
  const Color wood = layout::Colour(list, "fenceColor", Color::FromHex(0x8A6A44));
  n = 0;
  for (const Json& f : layout::Member(list, "fences"))
    props::Fence("Fence" + std::to_string(n++), t, layout::Vec3(f, "from", Vec3::zero), layout::Vec3(f, "to", Vec3::zero),
                 wood, Layer("Default"));
}

}  // namespace

Bounds GroundBox(const Json& root) {
  const Json& ground = layout::Member(root, "ground");
  return Bounds(layout::Vec3(ground, "center", {0, -0.5f, 0}), layout::Vec3(ground, "size", {64, 1, 64}));
}

void BuildRaidMap(const Json& root, Transform* env) {
  const Json& ground = layout::Member(root, "ground");
  // What lies on the ground first: see BuildGroundTiles.
  BuildPaths(layout::Member(root, "paths"), env);
  BuildGroundTiles(ground, env);
  const Bounds floorBox = GroundBox(root);
  GameObject* floor = props::SolidBox("Ground", env, floorBox.center, Quat::identity, floorBox.size(),
                                      layout::Colour(ground, "seamColor", Color::FromHex(0x46603A)), Layer("Ground"));
  floor->GetComponent<MeshRenderer>()->castShadows = false;  // it only takes them
  BuildProps(layout::Member(root, "props"), env);

  const Color wallColor = layout::Colour(root, "wallColor", Color::FromHex(0x9A8F80));
  for (const Json& w : layout::Member(root, "walls"))
    props::SolidBox(layout::String(w, "name", "Wall"), env, layout::Vec3(w, "center", Vec3::zero), Quat::identity,
                    layout::Vec3(w, "size", Vec3::one), wallColor, Layer("Default"));

  const Color rampColor = layout::Colour(root, "rampColor", Color::FromHex(0x7A6A55));
  for (const Json& pl : layout::Member(root, "platforms"))
    props::SolidBox(layout::String(pl, "name", "Platform"), env, layout::Vec3(pl, "center", Vec3::zero), Quat::identity,
                    layout::Vec3(pl, "size", Vec3::one), rampColor, Layer("Ground"));
  for (const Json& r : layout::Member(root, "ramps"))
    Ramp(layout::String(r, "name", "Ramp"), env, layout::Vec3(r, "start", Vec3::zero), layout::Vec3(r, "end", Vec3::forward),
         layout::Number(r, "width", 3), rampColor);
}

}  // namespace rr
