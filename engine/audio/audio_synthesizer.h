#pragma once
// Builds short clips from recipes where no recorded sound exists: clicks, thumps, chimes,
// sweeps, noise bursts and simple loops. The same recipe always gives the same samples.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace rr {

enum class ClipKind {
  Click,  // a few milliseconds of bright noise and tone (buttons, keypad)
  Thump,  // a low tone falling in pitch (hits, footsteps)
  Chime,  // a bell-like tone with inharmonic partials (rewards, coins)
  Sweep,  // a tone gliding from frequency to endFrequency (swings, whooshes, sirens)
  Noise,  // filtered white noise (impacts, static)
  Loop,   // pulses at pulseRate, one note each, a whole number of pulses long (typing, spinning, music beds)
};

const char* ToString(ClipKind kind);
std::optional<ClipKind> ClipKindFromName(std::string_view name);  // "click", "Click", ...

// The envelope rises over attack, falls exponentially with the decay time constant (0: holds
// its level), and fades out over release at the end. For loops it shapes every pulse.
struct ClipRecipe {
  std::string name{};
  ClipKind kind = ClipKind::Click;
  float duration = 0.05f;     // seconds; 0 or less gives an empty clip (logged); at most 30
  float frequency = 1000;     // Hz: the tone; a sweep's start; the cut-off of noise
  float endFrequency = 2000;  // Hz: a sweep's end
  float volume = 0.8f;        // peak level, 0..1
  float noise = 0;            // 0..1: how much of the tone is replaced by noise (clicks, thumps, sweeps, loops)
  float attack = 0.001f;      // seconds
  float decay = 0.01f;        // seconds
  float release = 0.005f;     // seconds
  float pulseRate = 10;       // loops: pulses per second
  std::vector<float> notes{};   // loops: Hz of successive pulses; empty repeats frequency
  std::uint32_t seed = 1;     // noise in clicks, noise bursts and loops

  // Recipes with sensible settings for each kind.
  static ClipRecipe Click(std::string name, float frequency = 2500);
  static ClipRecipe Thump(std::string name, float frequency = 90);
  static ClipRecipe Chime(std::string name, float frequency = 1320);
  static ClipRecipe Sweep(std::string name, float fromHz, float toHz, float seconds);
  static ClipRecipe Noise(std::string name, float seconds, float cutoffHz = 4000);
  static ClipRecipe Loop(std::string name, float pulsesPerSecond, std::vector<float> notes, float seconds);
};

class AudioSynthesizer {
 public:
  // Never null. Frequencies are kept within 20 Hz .. 20 kHz and the level within 0..1.
  static std::shared_ptr<AudioClip> Build(const ClipRecipe& recipe);
};

}  // namespace rr
