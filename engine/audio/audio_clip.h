#pragma once
// A sound: mono PCM float samples at 44.1 kHz, shared by every source that plays it.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace rr {

class AudioClip {
 public:
  static constexpr int kFrequency = 44100;

  // Samples outside −1..1 are clamped and non-finite ones read as 0.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples);
  AudioClip(std::string name, std::vector<float> samples);

  const std::string& name() const { return name_; }
  float length() const { return static_cast<float>(samples_.size()) / kFrequency; }  // seconds
  std::size_t samples() const { return samples_.size(); }
  int channels() const { return 1; }
  int frequency() const { return kFrequency; }
  bool empty() const { return samples_.empty(); }
  const std::vector<float>& data() const { return samples_; }
  // Linear interpolation between samples; 0 outside the clip.
  float SampleAt(double seconds) const;

 private:
  std::string name_;
  std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace rr
