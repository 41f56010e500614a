/*
 * Makes every sample finite and within range once, on construction, so that reading by time needs
 * no further checks on values.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace rr {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples) {
  return std::make_shared<AudioClip>(std::move(name), std::move(samples));
}

AudioClip::AudioClip(std::string name, std::vector<float> samples) : name_(std::move(name)), samples_(std::move(samples)) {
  for (float& s : samples_) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}

float AudioClip::SampleAt(double seconds) const {
  // The negated test also turns NaN away before the cast to an index.
  if (samples_.empty() || !(seconds >= 0)) return 0;
  const double at = seconds * kFrequency;
  const auto i = static_cast<std::size_t>(at);
  if (i >= samples_.size()) return 0;
  const float a = samples_[i];
  // Past the last sample the blend runs towards silence. Halfway between 0.2 and 0.6 the result is
  // 0.4.
  const float b = i + 1 < samples_.size() ? samples_[i + 1] : 0.0f;
  const float f = static_cast<float>(at - static_cast<double>(i));
  return a + (b - a) * f;
}

}  // namespace rr
