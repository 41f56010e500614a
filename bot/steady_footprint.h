#pragma once
// Once a scene is warm it stops growing: the number of objects and the heap in use settle
// within a band over its first minutes and never leave it upward (flying coins, shots and ad
// overlays come and go inside it), and a scene built again warms up to what it took the first
// time. Growth past that is something made and never let go.
#include <cstddef>
#include <map>
#include <string>

#include "bot/invariant.h"

namespace rr::bot {

// Heap bytes in use now (the sanitizer's count under ASan, malloc's otherwise).
std::size_t HeapInUse();

class SteadyFootprint final : public Invariant {
 public:
  std::string_view name() const override { return "objects and memory stay flat once warm"; }
  void SceneLoaded(World& world, const PlayClock& clock) override;
  std::string EverySecond(World& world, const PlayClock& clock) override;

  static constexpr double kWarmSeconds = 60;    // a scene's first minute builds caches
  static constexpr double kBandSeconds = 300;   // the next five minutes set its band
  static constexpr std::size_t kObjectSlack = 40;
  static constexpr double kObjectGrowth = 0.25;
  static constexpr std::size_t kHeapSlack = 16u << 20;
  static constexpr double kHeapGrowth = 0.25;

 private:
  struct Band {
    std::size_t objects = 0, heap = 0;
  };
  bool banded_ = false;
  Band band_;
  std::map<std::string, std::size_t> firstWarmHeap_;  // per scene: the heap when first warm
};

}  // namespace rr::bot
