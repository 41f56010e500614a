/*
 * Watches for objects with non-finite places or speeds and for characters that leave the scene's
 * solid ground. SceneLoaded joins the bounds of the still, solid colliders into one box, and
 * EverySecond holds characters against it. Each call goes from new log lines to positions, then
 * velocities, then the box, and returns the first problem as text or an empty string. If no
 * collider could be measured, the finite checks still run and the box checks are skipped.
 */
#include "bot/bodies_in_bounds.h"

#include <algorithm>
#include <cmath>

#include "bot/world_walk.h"
#include "engine/core/debug.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "runtime/object_path.h"

namespace rr::bot {
namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Shown(const Vector3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// A solid collider that nothing moves: not a trigger, no body, no controller.
bool StillSolid(const Collider& c) { return !c.isTrigger() && c.isStatic() && c.isActiveAndEnabled(); }

}  // namespace

void BodiesInBounds::SceneLoaded(World& world, const PlayClock&) {
  measured_ = false;
  ForEach<Collider>(world, [&](const Collider& c) {
    if (!StillSolid(c)) return;
    const Bounds b = c.bounds();
    // One NaN or infinite collider would spoil the joined box, so it is left out.
    if (!Finite(b.center) || !Finite(b.extents)) return;
    // The first usable collider replaces the box outright, so nothing of an earlier scene's map
    // stays in it.
    if (!measured_) {
      map_ = b;
      measured_ = true;
    } else {
      map_.Encapsulate(b);
    }
  });
}

std::string BodiesInBounds::EverySecond(World& world, const PlayClock&) {
  // The engine refuses a non-finite position or rotation with a warning: some code computed one.
  const std::size_t lines = Debug::LineCount();
  const auto& history = Debug::History();
  // With 30 new lines and 50 kept, the scan starts at index 20; with only 10 kept, it reads those
  // 10.
  const std::size_t fresh = std::min(lines - linesSeen_, history.size());
  linesSeen_ = lines;
  for (std::size_t i = history.size() - fresh; i < history.size(); ++i)
    if (history[i].message.find("not a finite number") != std::string::npos)
      return "something set a place that is no place: \"" + history[i].message + "\" (" + history[i].context + ")";
  for (const auto& g : world.objects())
    if (!Finite(g->transform()->position()))
      return ObjectPath(*g) + " stands at " + Shown(g->transform()->position());
  std::string broken;
  auto velocity = [&](const Component& c, const Vector3& v, const char* what) {
    if (broken.empty() && !Finite(v)) broken = ObjectPath(*c.gameObject()) + " has a " + what + " velocity of " + Shown(v);
  };
  ForEach<Rigidbody>(world, [&](const Rigidbody& b) { velocity(b, b.velocity(), "body"); });
  ForEach<CharacterController>(world, [&](const CharacterController& c) { velocity(c, c.velocity(), "controller"); });
  ForEach<NavMeshAgent>(world, [&](const NavMeshAgent& a) { velocity(a, a.velocity(), "agent"); });
  // A velocity fault outranks the map check, and without a box there is nothing to compare with.
  if (!broken.empty() || !measured_) return broken;

  const Vector3 lo = map_.min(), hi = map_.max();
  auto onMap = [&](const Component& c) {
    if (!broken.empty() || !c.gameObject()->activeInHierarchy()) return;
    const Vector3 p = c.transform()->position();
    // Falling is tested first, so a character both too low and outside is reported as fallen.
    // Height has no upper limit.
    if (p.y < lo.y - kBelow)
      broken = ObjectPath(*c.gameObject()) + " fell below the ground: " + Shown(p) + ", the lowest solid is at " +
               std::to_string(lo.y);
    else if (p.x < lo.x - kMargin || p.x > hi.x + kMargin || p.z < lo.z - kMargin || p.z > hi.z + kMargin)
      broken = ObjectPath(*c.gameObject()) + " left the map: " + Shown(p) + ", the map spans " + Shown(lo) + " to " + Shown(hi);
  };
  ForEach<CharacterController>(world, onMap);
  ForEach<NavMeshAgent>(world, [&](const NavMeshAgent& a) {
    if (a.isActiveAndEnabled()) onMap(a);
  });
  return broken;
}

}  // namespace rr::bot
