#pragma once
// Background loops for builds without recorded music, one per screen: the menu, the raid and
// the checkpoint. Each is built once and shared; play it looping on the music mixer group so
// the music settings govern it.
#include "engine/audio/audio_clip.h"

namespace rr {

class SynthesizedMusic {
 public:
  SynthesizedMusic() = delete;

  static AudioClipPtr Menu();        // a calm, bright arpeggio
  static AudioClipPtr Raid();        // a driving minor figure
  static AudioClipPtr Checkpoint();  // a steady, low walking line
};

}  // namespace rr
