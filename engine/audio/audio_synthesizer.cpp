/*
 * Turns a ClipRecipe into finished samples. Build first replaces or clamps bad numbers and settles
 * the length, then runs one loop per kind over a single buffer, scales the result to the asked
 * peak and hands it to AudioClip::Create. The noise generator and the tone's phase live inside one
 * Build call and start from the recipe's seed and from zero, so no state passes between clips. The
 * named factories only fill in recipes; nothing is checked until Build.
 */
#include "engine/audio/audio_synthesizer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "engine/core/debug.h"

namespace rr {

namespace {

constexpr float kRate = static_cast<float>(AudioClip::kFrequency);
constexpr float kMaxSeconds = 30;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// std::clamp and std::max do not reliably remove a NaN, so non-finite values are replaced here
// before any limit is applied.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
float Hz(float v, float fallback) { return std::clamp(Finite(v, fallback), 20.0f, 20000.0f); }
float Seconds(float v) { return std::max(0.0f, Finite(v, 0)); }

// Small and seedable, so a recipe always gives the same noise.
class Noise {
 public:
  // A xorshift state of zero would stay zero for ever, so a zero seed is swapped for a non-zero
  // constant.
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  // Xorshift step, with the 32-bit state mapped to about -1..1. Seed 1 turns into 270369, which
  // gives roughly -0.9999.
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

struct Envelope {
  float attack, decay, release;
  // t: seconds into the sound; total: its length.
  float At(float t, float total) const {
    // Attack, decay and release multiply together, so they may overlap. A release longer than the
    // sound starts below full level: 0.1 s of release on a 0.05 s sound begins at one half. Zero
    // for a stage leaves it out and avoids the division.
    float level = attack > 0 && t < attack ? t / attack : 1.0f;
    if (decay > 0) level *= std::exp(-t / decay);
    if (release > 0 && t > total - release) level *= std::max(0.0f, (total - t) / release);
    return level;
  }
};

// A tone with optional noise mixed in; phase runs on so glides stay smooth.
struct Voice {
  float phase = 0;
  // The phase moves on before it is read, and noise is drawn even at a mix of 0. One subtraction
  // is enough to wrap it as long as hz stays below the sample rate, since the step is then less
  // than a full turn.
  float Step(float hz, float noiseMix, Noise& noise) {
    phase += kTwoPi * hz / kRate;
    if (phase > kTwoPi) phase -= kTwoPi;
    return std::sin(phase) * (1 - noiseMix) + noise.Next() * noiseMix;
  }
};

// Sets the loudest sample to peak, raising quiet sounds as well as lowering loud ones. Silent or
// empty buffers return early, which avoids dividing by zero.
void Normalise(std::vector<float>& samples, float peak) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  if (loudest <= 0) return;
  const float k = peak / loudest;
  for (float& s : samples) s *= k;
}

}  // namespace

// The return after the switch only serves values outside the enum, such as a cast integer.
const char* ToString(ClipKind kind) {
  switch (kind) {
    case ClipKind::Click: return "Click";
    case ClipKind::Thump: return "Thump";
    case ClipKind::Chime: return "Chime";
    case ClipKind::Sweep: return "Sweep";
    case ClipKind::Noise: return "Noise";
    case ClipKind::Loop: return "Loop";
  }
  return "Click";
}

// Matches against ToString regardless of case, so spellings live in one place, but a new kind must
// also join this list. Sizes are compared first because std::equal reads as many characters from
// name as known has.
std::optional<ClipKind> ClipKindFromName(std::string_view name) {
  for (ClipKind k : {ClipKind::Click, ClipKind::Thump, ClipKind::Chime, ClipKind::Sweep, ClipKind::Noise, ClipKind::Loop}) {
    const std::string_view known = ToString(k);
    if (known.size() == name.size() &&
        std::equal(known.begin(), known.end(), name.begin(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); }))
      return k;
  }
  return std::nullopt;
}

// With a 6 ms decay the tone is down to e^-5, under 1 %, by the end of its 30 ms.
ClipRecipe ClipRecipe::Click(std::string name, float frequency) {
  ClipRecipe r;
  r.name = std::move(name);
  r.kind = ClipKind::Click;
  r.duration = 0.03f;
  r.frequency = frequency;
  r.volume = 0.7f;
  r.attack = 0.0005f;
  r.decay = 0.006f;
  r.release = 0.003f;
  r.noise = 0.5f;
  return r;
}

ClipRecipe ClipRecipe::Thump(std::string name, float frequency) {
  ClipRecipe r;
  r.name = std::move(name);
  r.kind = ClipKind::Thump;
  r.duration = 0.25f;
  r.frequency = frequency;
  r.volume = 0.9f;
  r.attack = 0.002f;
  r.decay = 0.08f;
  r.release = 0.02f;
  r.noise = 0.1f;
  return r;
}

ClipRecipe ClipRecipe::Chime(std::string name, float frequency) {
  ClipRecipe r;
  r.name = std::move(name);
  r.kind = ClipKind::Chime;
  r.duration = 0.8f;
  r.frequency = frequency;
  r.volume = 0.6f;
  r.attack = 0.002f;
  r.decay = 0.3f;
  r.release = 0.05f;
  return r;
}

ClipRecipe ClipRecipe::Sweep(std::string name, float fromHz, float toHz, float seconds) {
  ClipRecipe r;
  r.name = std::move(name);
  r.kind = ClipKind::Sweep;
  r.duration = seconds;
  r.frequency = fromHz;
  r.endFrequency = toHz;
  r.volume = 0.6f;
  r.attack = 0.01f;
  r.decay = 0;
  // A quarter of the length, at most 50 ms: a 0.1 s sweep fades over 25 ms, a 1 s sweep over 50
  // ms. With no decay, this fade is what brings the end down to silence.
  r.release = std::min(0.05f, std::max(0.0f, seconds) / 4);
  return r;
}

ClipRecipe ClipRecipe::Noise(std::string name, float seconds, float cutoffHz) {
  ClipRecipe r;
  r.name = std::move(name);
  r.kind = ClipKind::Noise;
  r.duration = seconds;
  r.frequency = cutoffHz;
  r.volume = 0.6f;
  r.attack = 0.002f;
  // A third of the length, so the burst has fallen to e^-3, about 5 %, when it ends.
  r.decay = std::max(0.0f, seconds) / 3;
  r.release = 0.01f;
  r.noise = 1;
  return r;
}

ClipRecipe ClipRecipe::Loop(std::string name, float pulsesPerSecond, std::vector<float> notes, float seconds) {
  ClipRecipe r;
  r.name = std::move(name);
  r.kind = ClipKind::Loop;
  r.duration = seconds;
  r.pulseRate = pulsesPerSecond;
  r.notes = std::move(notes);
  // Reads r.notes, not the parameter, which has just been moved from.
  r.frequency = r.notes.empty() ? 1800 : r.notes.front();
  r.volume = 0.5f;
  // Decay and release scale with the pulse: 10 pulses per second give a 0.1 s period, 30 ms of
  // decay and 20 ms of release. A rate of zero or less uses 0.1 s here, avoiding the division.
  const float period = pulsesPerSecond > 0 ? 1 / pulsesPerSecond : 0.1f;
  r.attack = 0.002f;
  r.decay = period * 0.3f;
  r.release = period * 0.2f;
  return r;
}

std::shared_ptr<AudioClip> AudioSynthesizer::Build(const ClipRecipe& recipe) {
  float duration = Finite(recipe.duration, 0);
  if (duration <= 0) {
    Debug::LogWarning("AudioSynthesizer: recipe '" + recipe.name + "' has no length; its clip is empty.");
    return AudioClip::Create(recipe.name, {});
  }
  if (duration > kMaxSeconds) {
    Debug::LogWarning("AudioSynthesizer: recipe '" + recipe.name + "' is longer than 30 seconds; cut to 30.");
    duration = kMaxSeconds;
  }
  const float f0 = Hz(recipe.frequency, 1000);
  const float noiseMix = std::clamp(Finite(recipe.noise, 0), 0.0f, 1.0f);
  const float volume = std::clamp(Finite(recipe.volume, 0.8f), 0.0f, 1.0f);
  const Envelope env{Seconds(recipe.attack), Seconds(recipe.decay), Seconds(recipe.release)};
  Noise noise(recipe.seed);
  Voice voice;

  // A duration under half a sample rounds to n = 0; the loops below then do not run and the clip
  // is empty, except for Loop, which is raised to one pulse.
  std::size_t n = static_cast<std::size_t>(std::lround(duration * kRate));
  float pulsePeriod = 0;
  std::size_t pulseSamples = 0;
  if (recipe.kind == ClipKind::Loop) {
    // A whole number of pulses, so the clip repeats without a seam.
    const float rate = std::clamp(Finite(recipe.pulseRate, 10), 0.1f, 100.0f);
    pulseSamples = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(kRate / rate)));
    pulsePeriod = static_cast<float>(pulseSamples) / kRate;
    // Rounds to the nearest whole pulse, at least one. With 4410 samples a pulse, n = 10000
    // becomes 2 pulses, 8820 samples; the clip can therefore end up shorter or longer than asked.
    const std::size_t pulses = std::max<std::size_t>(1, (n + pulseSamples / 2) / pulseSamples);
    n = pulses * pulseSamples;
  }
  const float total = static_cast<float>(n) / kRate;
  std::vector<float> out(n);

  switch (recipe.kind) {
    case ClipKind::Click:
      for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        out[i] = voice.Step(f0, noiseMix, noise) * env.At(t, total);
      }
      break;
    case ClipKind::Thump:
      // Starts an octave up and falls to its pitch within a few tens of milliseconds.
      for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Twice f0 at the start, about 1.37 times after 30 ms and 1.05 times after 90 ms.
        const float hz = f0 * (1 + std::exp(-t / 0.03f));
        out[i] = voice.Step(hz, noiseMix, noise) * env.At(t, total);
      }
      break;
    case ClipKind::Chime: {
      // Bell partials; the higher ones die away sooner.
      const float ratios[] = {1.0f, 2.76f, 5.40f};
      const float levels[] = {1.0f, 0.5f, 0.25f};
      for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float s = 0;
        for (int p = 0; p < 3; ++p) {
          const float hz = std::min(f0 * ratios[p], 20000.0f);
          // Multiplied by the envelope's own decay, this makes each partial fall as exp(-t × ratio
          // / decay). With a decay of 0.3 s the 2.76 partial has a time constant of about 0.11 s.
          const float fade = env.decay > 0 ? std::exp(-t * (ratios[p] - 1) / env.decay) : 1.0f;
          s += std::sin(kTwoPi * hz * t) * levels[p] * fade;
        }
        out[i] = s * env.At(t, total);
      }
      break;
    }
    case ClipKind::Sweep: {
      const float f1 = Hz(recipe.endFrequency, f0 * 2);
      for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Glides by equal ratios rather than equal steps: from 200 to 800 Hz it passes 400 Hz
        // halfway. Hz keeps f0 at 20 or more, so the division is sound.
        const float hz = f0 * std::pow(f1 / f0, t / total);
        out[i] = voice.Step(hz, noiseMix, noise) * env.At(t, total);
      }
      break;
    }
    case ClipKind::Noise: {
      // One-pole low-pass: frequency is the cut-off.
      const float alpha = 1 - std::exp(-kTwoPi * f0 / kRate);
      float low = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        low += alpha * (noise.Next() - low);
        out[i] = low * env.At(t, total);
      }
      break;
    }
    case ClipKind::Loop: {
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t pulse = i / pulseSamples;
        // Notes repeat in turn: {440, 660} over three pulses plays 440, 660, 440. A note of 0 is
        // raised to 20 Hz, so it does not act as a rest.
        const float hz = recipe.notes.empty() ? f0 : Hz(recipe.notes[pulse % recipe.notes.size()], f0);
        const float t = static_cast<float>(i % pulseSamples) / kRate;
        // Every pulse starts from the same phase, so tones of equal pitch are identical; the noise
        // runs on and differs from pulse to pulse.
        if (i % pulseSamples == 0) voice.phase = 0;
        out[i] = voice.Step(hz, noiseMix, noise) * env.At(t, pulsePeriod);
      }
      break;
    }
  }
  Normalise(out, volume);
  return AudioClip::Create(recipe.name, std::move(out));
}

}  // namespace rr
