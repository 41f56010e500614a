#pragma once
// Every rot exists exactly once: in one slot (whose slot says so), carried by one character
// (whose hand says so), or free (on the ground, on a shelf, walking home, in the parade), never
// in two of these at once; and between two counts the number of rots in the scene changes only
// by the rots sold meanwhile (the scene's build is the only rule that makes rots).
#include <cstdint>

#include "bot/invariant.h"

namespace rr::bot {

class RotCensus final : public Invariant {
 public:
  std::string_view name() const override { return "every rot exists exactly once"; }
  void SceneLoaded(World& world, const PlayClock& clock) override;
  std::string EverySecond(World& world, const PlayClock& clock) override;

  int rotsCounted() const { return lastCount_; }

 private:
  int lastCount_ = -1;  // -1: not counted in this scene yet
  std::uint64_t ledgerSeen_ = 0;
};

}  // namespace rr::bot
