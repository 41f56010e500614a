#pragma once
// The hand scanner: a press of the primary pointer (a touch or the left mouse button) that is
// not on a widget casts a ray from the main camera through it, at most scanRange long; a worker
// hit is searched for a hidden stolen item and the result shown on scannerUI.
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace rr {
class AudioSource;
}

namespace rr::checkpoint {

class HandheldScanner final : public Behaviour {
 public:
  static constexpr const char* FoundText = "Hidden Item Detected!";
  static constexpr const char* NothingText = "No Hidden Items Found";

  float scanRange = 5;             // world units
  Ref<GameObject> scannerUI;       // optional; its first text below receives the result
  Ref<AudioSource> scanSound;      // optional; played when a hidden stolen item is found

  // Scans at a screen point (pixels from the bottom left).
  void ScanForHiddenItems(const Vector2& screenPoint);

  void Update() override;
  void Describe(Inspector& in) const override;

 private:
  void ShowResult(const char* text);
};

}  // namespace rr::checkpoint
