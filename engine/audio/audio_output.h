#pragma once
// Where the software mix goes. The desktop runtime implements this over the platform's audio
// device; headless runs use none, or NullAudioOutput to count what would have played.
#include <cstddef>

namespace rr {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // One frame's mix: frames × 2 interleaved stereo samples (left, right) in −1..1, called on
  // the main thread at the end of every frame. The buffer lives only for the call.
  virtual void Submit(const float* interleavedStereo, std::size_t frames, int sampleRate) = 0;
};

// Keeps nothing but counts: how many frames arrived and the loudest sample.
class NullAudioOutput : public AudioOutput {
 public:
  void Submit(const float* interleavedStereo, std::size_t frames, int sampleRate) override;

  std::size_t framesSubmitted = 0;
  float peak = 0;
  int sampleRate = 0;
};

}  // namespace rr
