/*
 * Builds a gate from a laser that can be switched off as a whole and a frame of posts and lamps
 * that stays up. LaserBarrierController receives the laser, its collider and the navigation
 * obstacle; LaserGateLook receives the beams, the lamps and both colours, and points to the
 * controller for the gate's state. The gate starts open, which several settings express together:
 * the laser is inactive, isActive is false, carving is off and the lamps have the open colour.
 * Change them as a set.
 */
#include "scenes/raid/laser_gate.h"

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/box_collider.h"
#include "game/raid/bases/laser_barrier_controller.h"
#include "game/raid/bases/laser_gate_look.h"
#include "scenes/common/props.h"
#include "scenes/raid/raid_data.h"

namespace rr {

LaserBarrierController* BuildLaserGate(const std::string& name, Transform* base, const Vector3& local, float width,
                                       float height) {
  const layout::Json& cat = layout::RotCatalogueData();
  const layout::Json& look = layout::Member(layout::RaidWorld(), "gate");
  const float thickness = layout::Number(cat, "gateThickness", 0.3f);
  GameObject* g = GameObject::Create(name, base);
  g->transform()->SetLocalPosition(local);
  auto* obstacle = g->AddComponent<NavMeshObstacle>();
  obstacle->size = {width, height, thickness * 2};
  // Without carving the navigation mesh stays uncut across the opening, as suits a gate that
  // starts open.
  obstacle->carving = false;

  // The laser: a faint sheet and bright beams across the opening, and the solid body.
  const Color closed = layout::Colour(look, "closedColor", layout::Colour(cat, "laserColor", Color::FromHex(0xFF2A2A)));
  const Color open = layout::Colour(look, "openColor", Color::FromHex(0x35E06B));
  GameObject* laser = GameObject::Create("Laser", g->transform());
  laser->layer = LayerMask::NameToLayer("Default");
  // The solid body sits on the Laser object, so deactivating that removes the barrier together
  // with its picture.
  auto* body = laser->AddComponent<BoxCollider>();
  body->SetSize({width, height, thickness});
  props::Look("Sheet", laser->transform(), PrimitiveType::Box, Vec3::zero, {width, height, thickness * 0.2f},
              closed.WithAlpha(0.18f), Color(closed.r * 0.3f, closed.g * 0.3f, closed.b * 0.3f, 1));
  auto* gateLook = g->AddComponent<LaserGateLook>();
  // Zero beams is allowed: the loop below doesn't run, so its division by the count is never
  // reached.
  const int beams = layout::Int(look, "beams", 3, 0, 64);
  const float beam = layout::Number(look, "beamThickness", 0.07f);
  for (int i = 0; i < beams; ++i) {
    // Spreads the beams evenly, with half a gap at top and bottom: a height of 1.2 and 3 beams
    // give y = -0.4, 0 and 0.4.
    const float y = -height * 0.5f + height * (static_cast<float>(i) + 0.5f) / static_cast<float>(beams);
    GameObject* b = props::Look("Beam" + std::to_string(i), laser->transform(), PrimitiveType::Box, {0, y, 0},
                                {width, beam, beam}, closed, closed);
    b->GetComponent<MeshRenderer>()->castShadows = false;
    gateLook->beams.emplace_back(b->GetComponent<MeshRenderer>());
  }
  laser->SetActive(false);

  // A post at each side of the opening with a lamp that shows the gate's state from afar.
  const float post = layout::Number(look, "postWidth", 0.22f);
  const float lamp = layout::Number(look, "lampSize", 0.26f);
  for (int side : {-1, 1}) {
    // The post's inner face is flush with the opening's edge, leaving the full width free: for a
    // width of 4 and a post of 0.22, x is 2.11.
    const float x = side * (width * 0.5f + post * 0.5f);
    // Shifted up by half of the extra 0.2, so the foot stays level with the gate's bottom and the
    // top rises 0.2 above it. The lamp's height below counts on this to rest on the post.
    props::Look(side < 0 ? "PostLeft" : "PostRight", g->transform(), PrimitiveType::Box, {x, 0.1f, 0},
                {post, height + 0.2f, post}, Color::FromHex(0x3A3F48));
    GameObject* l = props::Look(side < 0 ? "LampLeft" : "LampRight", g->transform(), PrimitiveType::Sphere,
                                {x, height * 0.5f + 0.2f + lamp * 0.5f, 0}, Vector3(lamp), open, open);
    gateLook->lamps.emplace_back(l->GetComponent<MeshRenderer>());
  }

  auto* gate = g->AddComponent<LaserBarrierController>();
  gate->laserVisual = laser;
  gate->gateCollider = body;
  gate->navObstacle = obstacle;
  gate->isActive = false;
  gateLook->gate = gate;
  gateLook->closedColor = closed;
  gateLook->openColor = open;
  // As with the colours, data may override the look; otherwise the component's own defaults stand.
  gateLook->pulseSpeed = layout::Number(look, "pulseSpeed", gateLook->pulseSpeed);
  gateLook->driftHeight = layout::Number(look, "driftHeight", gateLook->driftHeight);
  return gate;
}

}  // namespace rr
