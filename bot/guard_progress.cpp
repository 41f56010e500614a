#include "bot/guard_progress.h"

#include "bot/world_walk.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_path.h"
#include "engine/physics/collider.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/guards/base_guard_controller.h"
#include "game/raid/hud/ui_manager.h"
#include "runtime/object_path.h"

namespace rr::bot {
namespace {

constexpr float kSwingSeconds = 1.8f;    // a swing ends by then even without its animation
constexpr float kSwingRepeat = 0.5f;     // the wait before the next swing at a target in reach

bool RaidIsPlaying() {
  const UiManager* ui = UiManager::Instance();
  return ui && ui->GetGameState() == GameState::Playing && Time::timeScale() > 0;
}

std::string Shown(const Vector3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// What the guard's agent is doing, and whether the way to its destination is open now.
std::string AgentState(const BaseGuardController& g) {
  const NavMeshAgent* agent = g.agent.get();
  if (!agent) return "no agent";
  std::string s = std::string("agent ") + (agent->isActiveAndEnabled() ? "on" : "off") +
                  (agent->isOnNavMesh() ? ", on the mesh" : ", off the mesh") +
                  (agent->isStopped ? ", stopped" : "") + ", at " + Shown(g.transform()->position());
  if (!agent->hasPath()) return s + ", no path";
  NavMeshPath now;
  NavMesh::CalculatePath(g.transform()->position(), agent->destination(), agent->areaMask, now);
  return s + ", heading for " + Shown(agent->destination()) + " on a path " + ToString(agent->pathStatus()) +
         " (planned now: " + ToString(now.status) + ")";
}

// Whether the guard stands within the base (its trigger volume, gate and walls included).
bool Inside(const BaseGuardController& g, const HomeBaseZone& base) {
  const Collider* volume = base.GetComponent<Collider>();
  if (!volume) return false;
  Bounds b = volume->bounds();
  b.extents += Vector3(2.0f);  // the gate's beams and the walls lie on the volume's edge
  return b.Contains(g.transform()->position());
}

// The gates' hold: its own locked base's gates, or those of a locked base it stands in (one
// it chased the player into before the rotation locked it), leave it no way through.
bool WaitsBehindAGate(World& world, const BaseGuardController& g) {
  const NavMeshAgent* agent = g.agent.get();
  if (!agent || !agent->hasPath() || agent->pathStatus() == NavMeshPathStatus::PathComplete) return false;
  const HomeBaseZone* own = g.HomeBaseZone.get();
  if (own && own->IsBaseLocked) return true;
  bool heldIn = false;
  ForEach<HomeBaseZone>(world, [&](const HomeBaseZone& base) { heldIn = heldIn || (base.IsBaseLocked && Inside(g, base)); });
  return heldIn;
}

std::string Stuck(const BaseGuardController& g, const char* how, double seconds) {
  return ObjectPath(*g.gameObject()) + " is stuck: " + how + " for " + std::to_string(seconds) + " s of play; " +
         AgentState(g);
}

}  // namespace

void GuardProgress::SceneLoaded(World&, const PlayClock& clock) {
  watches_.clear();
  lastTime_ = clock.time;
}

std::string GuardProgress::Check(World& world, const BaseGuardController& g, Watch& w, double played) {
  const State state = g.currentState;
  if (state != w.state) {
    w.state = state;
    w.inState = 0;
  }
  w.inState += played;
  const Vector3 here = g.transform()->position();
  if (Magnitude(here - w.lastPlace) >= kStillMetres) {
    w.lastPlace = here;
    w.still = 0;
  } else {
    w.still += played;
  }
  const Transform* target = g.targetPlayer.get();
  const bool inReach = target && Magnitude(target->position() - here) <= g.attackRange + g.attackDeadBand;
  switch (state) {
    case State::Knockback:
      if (w.inState > g.knockbackDuration + kSlack) return Stuck(g, "sliding after a hit", w.inState);
      break;
    case State::StandUp:
      if (w.inState > g.standUpDelay + kSlack) return Stuck(g, "lying after a hit", w.inState);
      break;
    case State::ReturnToBase: {
      const NavMeshAgent* agent = g.agent.get();
      const Vector3 v = agent ? agent->velocity() : Vector3(0.0f);
      if (agent && agent->hasPath() && SqrMagnitude(v) >= g.fastCarrySpeedSqr) w.inState = 0;  // the timeout waits
      if (w.inState > g.returnTimeout + kSlack) return Stuck(g, "carrying loot home", w.inState);
      break;
    }
    case State::Attack: {
      // Beyond its sight by less than the dead band the guard only turns to the target (the
      // game's rule): it watches, it is not stuck.
      const float d = target ? Magnitude(target->position() - here) : 0.0f;
      const bool watching = target && d >= g.visionRange && d < g.visionRange + g.attackDeadBand;
      if (inReach || watching) w.inState = 0;
      if (w.inState > kSwingSeconds + kSwingRepeat + kSlack) return Stuck(g, "swinging at nobody in reach", w.inState);
      break;
    }
    case State::Chase:
      if (target) w.inState = 0;
      if (w.inState > BaseGuardController::StateLockDuration + kSlack) return Stuck(g, "chasing nobody", w.inState);
      break;
    case State::Patrol:
    case State::Steal:
      // The game's own rule: a locked base's gates block every path through them while they
      // are up (a guard may pass, but plans no way through), so a guard that set out from its
      // locked base waits at the gate, and one caught inside another base when the rotation
      // locked it waits there, until that base opens again.
      if (WaitsBehindAGate(world, g)) w.still = 0;
      if (w.still > kStillSeconds)
        return Stuck(g, state == State::Patrol ? "patrolling without moving" : "stealing without moving", w.still);
      break;
    case State::Pause:
      if (w.inState > BaseGuardController::StateLockDuration + kSlack) return Stuck(g, "paused while the raid plays", w.inState);
      break;
    default:
      break;
  }
  return {};
}

std::string GuardProgress::EverySecond(World& world, const PlayClock& clock) {
  const double played = lastTime_ < 0 || !RaidIsPlaying() ? 0.0 : clock.time - lastTime_;
  lastTime_ = clock.time;
  std::string broken;
  ForEach<BaseGuardController>(world, [&](const BaseGuardController& g) {
    if (!broken.empty() || !g.isActiveAndEnabled()) return;
    auto [it, fresh] = watches_.try_emplace(&g);
    if (fresh) {
      it->second.state = g.currentState;
      it->second.lastPlace = g.transform()->position();
    }
    broken = Check(world, g, it->second, played);
  });
  return broken;
}

}  // namespace rr::bot
