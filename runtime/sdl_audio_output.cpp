/*
 * Opens the default SDL playback device and feeds it mixed stereo float frames through SDL's
 * queue, with no callback; a successful Open starts playback, and Submit then drops what would add
 * too much delay.
 */
#include "runtime/sdl_audio_output.h"

#include "engine/audio/audio_system.h"

namespace rr {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string* error) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = AudioSystem::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    if (error) *error = std::string("no sound device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
  out->device_ = device;
  out->sampleRate_ = have.freq;
  // SDL opens a device paused, so without this queued sound would pile up unheard.
  SDL_PauseAudioDevice(device, 0);
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Submit(const float* samples, std::size_t frames, int sampleRate) {
  if (!device_ || frames == 0 || sampleRate != sampleRate_) return;
  const std::size_t bytesPerFrame = 2 * sizeof(float);
  // The limit is in bytes: at 48000 Hz, 0.12 s is 5760 frames of 8 bytes, or 46080. It is checked
  // before queueing, so the queue may pass it by one submission.
  const auto maxQueued = static_cast<Uint32>(kMaxQueuedSeconds * sampleRate_) * bytesPerFrame;
  if (SDL_GetQueuedAudioSize(device_) > maxQueued) return;
  SDL_QueueAudio(device_, samples, static_cast<Uint32>(frames * bytesPerFrame));
}

}  // namespace rr
