/*
 * Samples the object count and heap on each check and returns a message when they have grown too
 * far, or an empty string otherwise. Scene time picks the phase: samples before 60 s are ignored,
 * those from 60 s up to 360 s raise the band's peaks, and later ones are compared with those
 * peaks. Loading a scene restarts the band, while the first warm heap of each scene name outlives
 * reloads.
 */
#include "bot/steady_footprint.h"

#include <malloc.h>

#include <algorithm>

#include "engine/core/world.h"

#if defined(__SANITIZE_ADDRESS__)
#define RR_BOT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RR_BOT_ASAN 1
#endif
#endif
#ifdef RR_BOT_ASAN
// From the sanitizer runtime (its header does not ship with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace rr::bot {

std::size_t HeapInUse() {
#ifdef RR_BOT_ASAN
  return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#else
  // With no count to read, 0 passes both heap checks and only objects are judged.
  return 0;
#endif
}

namespace {
std::string Mb(std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }
}  // namespace

void SteadyFootprint::SceneLoaded(World&, const PlayClock&) {
  banded_ = false;
  band_ = {};
}

std::string SteadyFootprint::EverySecond(World& world, const PlayClock& clock) {
  if (clock.sceneTime < kWarmSeconds) return {};
  const std::size_t objects = world.objects().size();
  const std::size_t heap = HeapInUse();
  if (clock.sceneTime < kWarmSeconds + kBandSeconds) {
    if (!banded_) {
      banded_ = true;
      // The same scene built again should warm up to what it took the first time.
      auto [first, fresh] = firstWarmHeap_.try_emplace(clock.scene, heap);
      // An existing entry is left as it was, so every reload is measured against the first
      // warm-up: 64 MB then allows 96 MB now.
      if (!fresh && heap > first->second + first->second * kHeapGrowth + kHeapSlack)
        return clock.scene + " warmed up to " + Mb(heap) + " of heap, and the first time to " + Mb(first->second);
    }
    band_.objects = std::max(band_.objects, objects);
    band_.heap = std::max(band_.heap, heap);
    return {};
  }
  // A peak of 100 allows 100 + 25 + 40 = 165 objects; 166 is reported.
  if (objects > band_.objects + band_.objects * kObjectGrowth + kObjectSlack)
    return "the scene holds " + std::to_string(objects) + " objects after " + std::to_string(static_cast<int>(clock.sceneTime)) +
           " s; once warm it held at most " + std::to_string(band_.objects);
  if (heap > band_.heap + band_.heap * kHeapGrowth + kHeapSlack)
    return "the heap holds " + Mb(heap) + " after " + std::to_string(static_cast<int>(clock.sceneTime)) +
           " s; once warm it held at most " + Mb(band_.heap);
  return {};
}

}  // namespace rr::bot
