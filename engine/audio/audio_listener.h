#pragma once
// Where sound is heard: positioned sources are attenuated and panned from the first enabled
// listener. With none, positioned sources sound as if flat. The static volume and pause act
// on the current world's audio.
#include "engine/core/component.h"

namespace rr {

class AudioListener : public Component {
 public:
  ~AudioListener() override;

  static float volume();               // master level of everything heard, 0..1 (default 1)
  static void SetVolume(float value);  // clamped to 0..1; NaN reads as 0
  static bool pause();                 // while set, every source holds its place
  static void SetPause(bool value);

  void Describe(Inspector& out) const override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rr
