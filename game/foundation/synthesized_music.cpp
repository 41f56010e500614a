/*
 * Builds the three background loops from note lists in hertz. Each getter keeps its clip in a
 * function-local static, so the first call pays for the synthesis and later calls return the same
 * clip.
 */
#include "game/foundation/synthesized_music.h"

#include "engine/audio/audio_synthesizer.h"

namespace rr {
namespace {

AudioClipPtr Loop(const char* name, float pulses, std::vector<float> notes, float seconds, float volume) {
  ClipRecipe r = ClipRecipe::Loop(name, pulses, std::move(notes), seconds);
  // The recipe's volume has to be set before Build, which turns the recipe into the finished clip.
  r.volume = volume;
  return AudioSynthesizer::Build(r);
}

}  // namespace

AudioClipPtr SynthesizedMusic::Menu() {
  // C major and A minor broken chords, two bars of each.
  static const AudioClipPtr clip = Loop("MenuMusic", 3,
                                        {262, 330, 392, 523, 392, 330, 220, 262, 330, 440, 330, 262,
                                         175, 220, 262, 349, 262, 220, 196, 247, 294, 392, 294, 247},
                                        8, 0.6f);
  return clip;
}

AudioClipPtr SynthesizedMusic::Raid() {
  static const AudioClipPtr clip = Loop("RaidMusic", 4, {220, 277, 330, 277, 247, 311, 370, 311}, 8, 0.8f);
  return clip;
}

AudioClipPtr SynthesizedMusic::Checkpoint() {
  static const AudioClipPtr clip = Loop("CheckpointMusic", 2, {110, 131, 147, 165, 147, 131, 110, 98}, 8, 0.7f);
  return clip;
}

}  // namespace rr
