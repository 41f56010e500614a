/*
 * Builds the saucer and the parade it starts, both read from the raid world data. The parade comes
 * first: its two end points, then a rot for each known id, each with an animator and a navigation
 * agent and all standing at the first point. The saucer's controller is then given that parade,
 * its flight points and the drop effect hung under its hull. Nothing moves here: the parade is
 * left inactive and the effect switched off, and the controller holds pointers to both.
 */
#include "scenes/raid/saucer_parade.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/particle_system.h"
#include "game/raid/items/pickable_object.h"
#include "game/raid/world/player_staggered_mover.h"
#include "game/raid/world/ufo_controller.h"
#include "scenes/common/props.h"
#include "scenes/raid/raid_data.h"
#include "scenes/raid/rot_prefab.h"

namespace rr {

namespace {

using layout::Json;

// Scales the three channels for use as an emission colour and sets alpha to 1, whatever alpha came
// in.
Color Glow(Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }

// The saucer's body at its own origin: hull, glowing rim with lights, dome, and the drop
// effect (beam and falling sparkles) that shows only while it hovers.
ParticleSystem* SaucerLook(Transform& ufo, const Json& look, float hoverHeight) {
  const float d = layout::Number(look, "diameter", 5);
  const Color hull = layout::Colour(look, "hullColor", Color::FromHex(0x9AA7B8));
  const Color dome = layout::Colour(look, "domeColor", Color::FromHex(0x7FE3FF));
  const Color glow = layout::Colour(look, "glowColor", Color::FromHex(0x6CFFB0));
  props::Look("Hull", &ufo, PrimitiveType::Sphere, Vec3::zero, {d, d * 0.18f, d}, hull);
  props::Look("Rim", &ufo, PrimitiveType::Cylinder, Vec3::zero, {d * 1.08f, 0.06f, d * 1.08f}, glow, Glow(glow, 0.8f));
  props::Look("Dome", &ufo, PrimitiveType::Sphere, {0, d * 0.1f, 0}, {d * 0.42f, d * 0.3f, d * 0.42f},
              dome.WithAlpha(0.75f), Glow(dome, 0.35f));
  // Eight lights stand 45 degrees apart on a circle of 0.46 diameters. With the default diameter
  // of 5 that is a radius of 2.3, and light 2 sits at a quarter turn, on the z axis.
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 3.14159265f / 4;
    props::Look("Light" + std::to_string(i), &ufo, PrimitiveType::Sphere,
                {std::cos(a) * d * 0.46f, -d * 0.04f, std::sin(a) * d * 0.46f}, Vector3(0.22f),
                Color::FromHex(0xFFE14D), Color::FromHex(0xFFC21A));
  }

  // Sparkles fall along the effect's +z, turned to point down; the beam, a cone one unit high,
  // hangs from its tip under the hull to its base on the ground and goes with the effect.
  GameObject* drop = GameObject::Create("DropEffect", &ufo);
  drop->transform()->SetLocalPosition({0, -0.4f, 0});
  drop->transform()->SetLocalEulerAngles({90, 0, 0});
  auto* fx = drop->AddComponent<ParticleSystem>();
  fx->startLifetime = 2.2f;
  fx->startSpeed = 2.8f;
  fx->startSize = 0.14f;
  fx->rateOverTime = 30;
  fx->shapeAngle = 12;
  fx->shapeRadius = d * 0.2f;
  fx->startColor = Color::Lerp(glow, Color::white(), 0.4f);
  // In world space, sparkles already released keep their own path when the saucer moves or spins.
  fx->simulationSpace = ParticleSimulationSpace::World;
  // The effect sits 0.4 below the saucer's origin, so this is what remains down to ground at
  // height 0. A hover height of 6 gives a beam 5.6 long, centred 2.8 along the effect's z axis.
  const float beamHeight = hoverHeight - 0.4f;
  GameObject* beam = props::Look("Beam", drop->transform(), PrimitiveType::Cone, {0, 0, beamHeight * 0.5f},
                                 {d * 0.55f, beamHeight, d * 0.55f}, glow.WithAlpha(0.13f), Glow(glow, 0.3f));
  // Undoes the effect's own quarter turn, so the cone's axis is upright again.
  beam->transform()->SetLocalEulerAngles({-90, 0, 0});
  beam->GetComponent<MeshRenderer>()->castShadows = false;
  drop->SetActive(false);
  return fx;
}

// The position is set in world space, so the data's coordinates hold wherever the parent stands.
// The flat disc is a child, and the returned transform is the point itself.
Transform* ParadePoint(const std::string& name, Transform& parent, const Vector3& at, Color color) {
  GameObject* g = GameObject::Create(name, &parent);
  g->transform()->SetPosition(at);
  props::Look("Marker", g->transform(), PrimitiveType::Cylinder, {0, 0.02f, 0}, {1.4f, 0.01f, 1.4f}, color, Glow(color, 0.7f));
  return g->transform();
}

PlayerStaggeredMover* BuildParade(Transform& env, const Json& data) {
  GameObject* g = GameObject::Create("Parade", &env);
  auto* parade = g->AddComponent<PlayerStaggeredMover>();
  parade->isActive = false;  // the saucer starts it when it arrives
  const Color marker = Color::FromHex(0x6CFFB0);
  // Both points must exist before the loop below, which places each rot at pointA.
  parade->pointA = ParadePoint("ParadeStart", *g->transform(), layout::Vec3(data, "pointA", {24, 0, -4}), marker);
  parade->pointB = ParadePoint("ParadeEnd", *g->transform(), layout::Vec3(data, "pointB", {24, 0, 10}), marker);
  parade->speed = layout::Number(data, "speed", 0.1f);
  parade->startDelay = layout::Number(data, "startDelay", 2);
  const float agentSpeed = layout::Number(data, "agentSpeed", 3);
  // Counts only the rots built, so names stay consecutive: a known, an unknown and a known id give
  // ParadeRot0 and ParadeRot1.
  int n = 0;
  for (const Json& id : layout::Member(data, "items")) {
    // An entry that is not a string is looked up as an empty id, which FindRot turns down without
    // a warning.
    const RotKind* kind = FindRot(id.is_string() ? id.get<std::string>() : "");
    if (!kind) continue;
    PickableObject* item = BuildRot(*kind, "ParadeRot" + std::to_string(n++), g->transform(),
                                    parade->pointA->position(), ItemAcquisitionType::Free);
    // The parade sets "IsMove" on the first child's animator: the body's.
    Transform* body = item->transform()->GetChild(0);
    body->gameObject()->AddComponent<Animator>()->SetRuntimeAnimatorController(ItemAnimatorController());
    auto* agent = item->gameObject()->AddComponent<NavMeshAgent>();
    agent->speed = agentSpeed;
    agent->radius = 0.3f;
    // Low rots still get an agent 0.5 high: a body height of 0.3 gives 0.5, one of 1.2 stays 1.2.
    agent->height = std::max(kind->size.y, 0.5f);
    parade->players.emplace_back(item->transform());
  }
  return parade;
}

}  // namespace

UFOController* BuildSaucerParade(Transform& env) {
  const Json& world = layout::RaidWorld();
  const Json& look = layout::Member(world, "saucer");
  PlayerStaggeredMover* parade = BuildParade(env, layout::Member(world, "parade"));

  GameObject* g = GameObject::Create("UFO", &env);
  auto* ufo = g->AddComponent<UFOController>();
  // Each setting falls back to the value the controller already has, so its defaults are kept in
  // one place, the component.
  ufo->startPoint = layout::Vec3(look, "startPoint", ufo->startPoint);
  ufo->hoverPoint = layout::Vec3(look, "hoverPoint", ufo->hoverPoint);
  ufo->exitPoint = layout::Vec3(look, "exitPoint", ufo->exitPoint);
  ufo->moveSpeed = layout::Number(look, "moveSpeed", ufo->moveSpeed);
  ufo->RotationDir = layout::Vec3(look, "spin", ufo->RotationDir);
  ufo->PlayerStaggeredMover = parade;
  // Must follow the reading of hoverPoint, whose height sets the beam's length.
  ufo->dropEffect = SaucerLook(*g->transform(), look, ufo->hoverPoint.y);
  g->transform()->SetPosition(ufo->startPoint);
  return ufo;
}

}  // namespace rr
