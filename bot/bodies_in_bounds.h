#pragma once
// Nothing moves to a place that is no place: every object's position and every body's and
// agent's velocity is finite, no code tries to set a position or rotation that is not (the
// engine refuses it with a warning), and no character (a body the player or an agent moves) falls
// below the ground or leaves the map. The map is the box round the scene's solid, still
// colliders (ground, walls, fences), measured when the scene is built.
#include <cstddef>

#include "bot/invariant.h"
#include "engine/math/bounds.h"

namespace rr::bot {

class BodiesInBounds final : public Invariant {
 public:
  std::string_view name() const override { return "bodies stay finite and on the map"; }
  void SceneLoaded(World& world, const PlayClock& clock) override;
  std::string EverySecond(World& world, const PlayClock& clock) override;

  static constexpr float kMargin = 2;   // metres a character may stand past the map's box
  static constexpr float kBelow = 1;    // metres below the lowest solid it may reach

 private:
  bool measured_ = false;
  Bounds map_;
  std::size_t linesSeen_ = 0;  // log lines read so far
};

}  // namespace rr::bot
