#pragma once
// The game's audio mixer, shared by every scene so a volume set in one holds in the next:
// "Master" with the groups "SFX" and "Music", exposing "SFXVolume" and "MusicVolume".
#include "engine/audio/audio_mixer.h"

namespace rr {

struct GameAudio {
  AudioMixerPtr mixer;
  AudioMixerGroupPtr sfx;
  AudioMixerGroupPtr music;
};

const GameAudio& SharedGameAudio();

}  // namespace rr
