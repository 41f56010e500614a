#include "scenes/raid/raid_map.h"

#include <string>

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

}  // namespace

void BuildRaidMap(const Json& root, Transform* env) {
  const Json& ground = layout::Member(root, "ground");
  GameObject* floor = props::SolidBox("Ground", env, layout::Vec3(ground, "center", {0, -0.5f, 0}), Quat::identity,
                                      layout::Vec3(ground, "size", {64, 1, 64}),
                                      layout::Colour(ground, "color", Color::FromHex(0x5E7F45)), Layer("Ground"));
  floor->GetComponent<MeshRenderer>()->castShadows = false;  // it only takes them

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
