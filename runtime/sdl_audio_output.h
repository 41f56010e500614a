#pragma once
// The engine's mix played through an SDL audio device. Each frame's mix is queued; the queue
// is kept short (a few frames) so sound stays in step with the picture, and a frame that
// would overfill it is dropped rather than letting the delay grow.
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/audio/audio_output.h"

namespace rr {

class SdlAudioOutput final : public AudioOutput {
 public:
  static constexpr double kMaxQueuedSeconds = 0.12;

  // Null (and *error says why) when there is no sound device; the game then plays silently.
  static std::unique_ptr<SdlAudioOutput> Open(std::string* error);
  ~SdlAudioOutput() override;

  void Submit(const float* interleavedStereo, std::size_t frames, int sampleRate) override;

 private:
  SdlAudioOutput() = default;
  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0;
};

}  // namespace rr
