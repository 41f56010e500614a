/*
 * Turns JSON goods entries into prefabs that can be spawned later without the JSON. GoodsPrefab
 * reads an entry into a GoodsLook value, and the prefab's builder keeps a copy of it beside the
 * item kind. On spawning, the builder tags the object with a WorkerItem, then BuildLook assembles
 * the shape from primitives. Parts are placed as fractions of the entry's size, measured up from
 * the origin at the base.
 */
#include "scenes/checkpoint/checkpoint_goods.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/checkpoint/worker_item.h"
#include "scenes/common/props.h"

namespace rr::checkpoint {

using layout::Json;

namespace {

struct GoodsLook {
  std::string shape;
  Vector3 size;
  Color color, accent, glow;
};

void BuildLook(Transform* root, const GoodsLook& g) {
  const Vector3 s = g.size;
  const Vector3 middle(0, s.y * 0.5f, 0);
  if (g.shape == "crate") {
    // The body is shrunk to 96% so that the full-size slats stand proud of it, and the brace is 1%
    // wider again so its ends don't share a plane with the slats.
    props::Look("Body", root, PrimitiveType::Box, middle, s * 0.96f, g.color, g.glow);
    for (float y : {0.15f, 0.85f})  // slats round the sides
      props::Look("Slat", root, PrimitiveType::Box, {0, s.y * y, 0}, {s.x, s.y * 0.12f, s.z}, g.accent, g.glow);
    props::Look("Brace", root, PrimitiveType::Box, middle, {s.x * 1.01f, s.y * 0.9f, s.z * 0.12f}, g.accent, g.glow);
  } else if (g.shape == "bag") {
    props::Look("Body", root, PrimitiveType::Sphere, middle, s, g.color, g.glow);
    props::Look("Tie", root, PrimitiveType::Cylinder, {0, s.y * 0.95f, 0}, {s.x * 0.3f, s.y * 0.08f, s.z * 0.3f}, g.accent,
                g.glow);
  } else if (g.shape == "can") {
    // A cylinder's y scale counts half its height, so 0.5 fills the can from base to lid.
    props::Look("Body", root, PrimitiveType::Cylinder, middle, {s.x, s.y * 0.5f, s.z}, g.color, g.glow);
    props::Look("Lid", root, PrimitiveType::Cylinder, {0, s.y, 0}, {s.x * 1.02f, s.y * 0.04f, s.z * 1.02f}, g.accent, g.glow);
    props::Look("Label", root, PrimitiveType::Cylinder, middle, {s.x * 1.01f, s.y * 0.18f, s.z * 1.01f}, g.accent, g.glow);
  } else if (g.shape == "spool") {
    props::Look("Core", root, PrimitiveType::Cylinder, middle, {s.x * 0.8f, s.y * 0.4f, s.z * 0.8f}, g.accent, g.glow);
    for (float y : {0.04f, 0.96f})
      props::Look("Flange", root, PrimitiveType::Cylinder, {0, s.y * y, 0}, {s.x, s.y * 0.04f, s.z}, g.color, g.glow);
  } else if (g.shape == "case") {
    // The body fills 0 to 0.84 of the height and the handle 0.84 to 1, so the two meet without a
    // gap.
    props::Look("Body", root, PrimitiveType::Box, {0, s.y * 0.42f, 0}, {s.x, s.y * 0.84f, s.z}, g.color, g.glow);
    props::Look("Handle", root, PrimitiveType::Box, {0, s.y * 0.92f, 0}, {s.x * 0.4f, s.y * 0.16f, s.z * 0.3f}, g.accent,
                g.glow);
  } else {
    // Any unknown shape name lands here as a plain box. The tape is 1% larger in height and depth
    // to stay visible over the body.
    props::Look("Body", root, PrimitiveType::Box, middle, s, g.color, g.glow);
    props::Look("Tape", root, PrimitiveType::Box, {0, s.y * 0.5f, 0}, {s.x * 0.2f, s.y * 1.01f, s.z * 1.01f}, g.accent, g.glow);
  }
}

}  // namespace

Prefab GoodsPrefab(const Json& entry, ItemType kind) {
  GoodsLook look{layout::String(entry, "shape", "box"), layout::Vec3(entry, "size", {0.5f, 0.4f, 0.4f}),
                 layout::Colour(entry, "color", Color::FromHex(0xB98A56)),
                 layout::Colour(entry, "accent", Color::FromHex(0xE8D7B0)), layout::Colour(entry, "glow", Color::black())};
  return {layout::String(entry, "name", "Goods"), [kind, look](GameObject& root) {
            root.AddComponent<WorkerItem>()->ItemType = kind;
            BuildLook(root.transform(), look);
          }};
}

std::vector<Prefab> GoodsCatalogue(const Json& list, ItemType kind) {
  std::vector<Prefab> out;
  if (!list.is_array()) return out;
  // One prefab per entry, in list order; a list that is not an array has already returned empty.
  for (const Json& entry : list) out.push_back(GoodsPrefab(entry, kind));
  return out;
}

}  // namespace rr::checkpoint
