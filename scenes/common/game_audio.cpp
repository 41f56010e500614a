/*
 * Builds the mixer, its two groups and their exposed volumes on the first call and returns that
 * same set afterwards.
 */
#include "scenes/common/game_audio.h"

namespace rr {

const GameAudio& SharedGameAudio() {
  static const GameAudio audio = [] {
    GameAudio a;
    a.mixer = AudioMixer::Create("GameMixer");
    a.sfx = a.mixer->AddGroup("SFX");
    a.music = a.mixer->AddGroup("Music");
    a.mixer->ExposeVolume("SFXVolume", *a.sfx);
    a.mixer->ExposeVolume("MusicVolume", *a.music);
    return a;
  }();
  return audio;
}

}  // namespace rr
