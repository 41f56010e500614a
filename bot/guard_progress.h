#pragma once
// A guard never stands stuck in one state past the time its rules allow, counted in game time
// while the raid is being played (a pause stops every clock): a hit slides it for a second and
// it lies for two more, a carried item reaches its base or is delivered where the guard stands
// two seconds later, a swing ends within 1.8 seconds and is only repeated at a target in reach,
// a chase ends once its target is gone, and a patrolling or stealing guard keeps walking
// (unless a locked base's gates hold it, its own or one it stands in, as the game's rules do).
#include <map>

#include "bot/invariant.h"
#include "engine/math/vector.h"
#include "game/foundation/gameplay_enums.h"

namespace rr {
class BaseGuardController;
}

namespace rr::bot {

class GuardProgress final : public Invariant {
 public:
  std::string_view name() const override { return "no guard stands stuck"; }
  void SceneLoaded(World& world, const PlayClock& clock) override;
  std::string EverySecond(World& world, const PlayClock& clock) override;

  // Slack on every allowance: the state lock, a frame's rounding and a slow path query.
  static constexpr float kSlack = 1.5f;
  // A patrolling or stealing guard that has not moved this far in kStillSeconds is stuck.
  static constexpr float kStillMetres = 0.5f;
  static constexpr float kStillSeconds = 20;

 private:
  struct Watch {
    State state = State::Idle;
    double inState = 0;      // seconds of play in this state
    Vector3 lastPlace{0.0f};
    double still = 0;        // seconds of play without moving kStillMetres
  };
  std::string Check(World& world, const BaseGuardController& guard, Watch& w, double played);

  std::map<const BaseGuardController*, Watch> watches_;
  double lastTime_ = -1;
};

}  // namespace rr::bot
