#pragma once
// A person always has a way on: within a minute of game time some button is shown and can be
// tapped (a spin, a loading panel or an ad may hold them back a while, never for good). A screen
// with nothing to tap leaves the player stuck until the game is killed.
#include "bot/invariant.h"

namespace rr::bot {

class WayOn final : public Invariant {
 public:
  std::string_view name() const override { return "there is always a way on"; }
  void SceneLoaded(World& world, const PlayClock& clock) override;
  std::string EverySecond(World& world, const PlayClock& clock) override;

  static constexpr double kPatience = 60;  // seconds of game time without a button to tap

 private:
  double lastWayOn_ = 0;
};

}  // namespace rr::bot
