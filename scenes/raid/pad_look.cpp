/*
 * Assembles a pad from its parts and hands back pointers to those that callers go on to wire or
 * change. Everything hangs from one root at ground level, so the trigger, the discs, the sparkles
 * and the sign move with it. The footprint and the colour passed in set the size and tint of the
 * rest.
 */
#include "scenes/raid/pad_look.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "scenes/common/props.h"
#include "scenes/common/scene_widgets.h"

namespace rr {

namespace {
// At this scale the 300 by 130 sign is 2.25 m wide and just under 1 m high, before its facing
// limits resize it.
constexpr float kSignScale = 0.0075f;  // metres per canvas unit
const Vector2 kSignSize{300, 130};

// Scales the colour channels but holds alpha at 1, so a weaker glow is darker and not more
// transparent.
Color Glow(Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }
}  // namespace

PadLook BuildPadLook(const std::string& name, Transform* parent, const Vector3& position, const Vector3& size, Color color,
                     const std::string& title, const std::string& detail) {
  PadLook out;
  GameObject* g = GameObject::Create(name, parent);
  g->transform()->SetPosition(position);
  out.root = g;
  out.trigger = g->AddComponent<BoxCollider>();
  out.trigger->SetIsTrigger(true);
  out.trigger->SetSize(size);
  // Lifted by half its height so the box stands on the ground: a height of 2 covers 0 to 2 m above
  // the root.
  out.trigger->SetCenter({0, size.y * 0.5f, 0});

  // The shorter side, so the round look stays inside an oblong trigger.
  const float d = std::min(size.x, size.z);
  // Cylinders are two units tall at scale 1.
  props::Look("Ring", g->transform(), PrimitiveType::Cylinder, {0, 0.02f, 0}, {d, 0.01f, d}, color, Glow(color, 0.6f));
  // Narrower than the ring and with its top about a centimetre higher, so the ring shows only as a
  // rim and the two faces don't flicker against each other.
  props::Look("Disc", g->transform(), PrimitiveType::Cylinder, {0, 0.03f, 0}, {d * 0.8f, 0.012f, d * 0.8f},
              Color::Lerp(color, Color::white(), 0.55f), Glow(color, 0.25f));

  GameObject* fx = GameObject::Create("Sparkles", g->transform());
  fx->transform()->SetLocalPosition({0, 0.05f, 0});
  fx->transform()->SetLocalEulerAngles({-90, 0, 0});  // particles rise along the emitter's +z
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->startLifetime = 1.4f;
  ps->startSpeed = 1.1f;
  ps->startSize = 0.09f;
  ps->rateOverTime = 14;
  ps->shapeAngle = 8;
  // Equal to the disc's radius, half of d * 0.8, so the sparkles start over the disc.
  ps->shapeRadius = d * 0.4f;
  ps->startColor = Color::Lerp(color, Color::white(), 0.3f);
  out.sparkles = ps;

  Canvas* sign = widgets::WorldCanvas("Sign", g->transform(), {0, 2.5f, 0}, kSignSize, kSignScale);
  // Read from any side, never mirrored; a readable size near and far, gone in the distance.
  sign->facing = {.faceCamera = true, .minPixelHeight = 44, .maxPixelHeight = 72, .fadeStart = 24, .fadeEnd = 34};
  sign->rectTransform()->SetPivot({0.5f, 0});
  Transform* s = sign->transform();
  RectTransform* back = RectTransform::Create("Back", s);
  back->SetSizeDelta(kSignSize);
  auto* img = back->gameObject()->AddComponent<Image>();
  img->color = Color(0.05f, 0.07f, 0.12f, 0.72f);
  img->raycastTarget = false;
  // The title row covers 0 to 60 and the detail row -60 to -4, so they keep a gap of 4 units and
  // both fit the panel's half height of 65.
  out.title = widgets::WorldText("Title", s, {0, 30}, {kSignSize.x, 60}, 44, title);
  out.title->color = Color::Lerp(color, Color::white(), 0.45f);
  out.detail = widgets::WorldText("Detail", s, {0, -32}, {kSignSize.x, 56}, 40, detail);
  out.sign = sign->gameObject();
  return out;
}

}  // namespace rr
