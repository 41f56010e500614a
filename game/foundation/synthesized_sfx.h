#pragma once
// Synthesised clips for the sound-effect service's slots, for builds without recorded sounds.
// Each clip is built once and shared; the same recipe always gives the same samples.
#include <vector>

#include "engine/audio/audio_clip.h"

namespace rr {

class GameSfxManager;

class SynthesizedSfx {
 public:
  SynthesizedSfx() = delete;

  static const std::vector<AudioClipPtr>& ButtonClicks();  // three slightly different clicks
  static AudioClipPtr BatSlash();  // a falling whoosh
  static AudioClipPtr Hit();       // a short low thump
  static AudioClipPtr HitCry();    // a falling voice-like tone
  static AudioClipPtr FootStep();  // a soft, very short thump

  // Fills every clip slot of the service.
  static void AssignTo(GameSfxManager& sfx);
};

}  // namespace rr
