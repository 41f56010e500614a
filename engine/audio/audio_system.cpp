/*
 * Keeps the lists of sources and listeners and drives playback once per frame. OnEndFrame either
 * moves the sources on by plain seconds, when there is no output, or has Render mix them into a
 * stereo buffer that goes to the output. Sources that leave become null entries, which the loops
 * skip until Compact removes them between passes.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace rr {

AudioSystem::AudioSystem(World& world) : world_(world) {}

AudioSystem::~AudioSystem() {
  // Sources outliving the system (never in a normal teardown) must not call back into it.
  for (AudioSource* s : sources_)
    if (s) {
      s->registered_ = false;
      s->system_ = nullptr;
    }
}

void AudioSystem::Register(AudioSource* source) {
  if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
  auto it = std::find(sources_.begin(), sources_.end(), source);
  if (it == sources_.end()) return;
  *it = nullptr;  // a pass in progress keeps its place
  needsCompaction_ = true;
}

void AudioSystem::Register(AudioListener* listener) {
  if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
  listeners_.push_back(listener);
  if (listeners_.size() > 1 && !warnedListeners_) {
    warnedListeners_ = true;
    Debug::LogWarning("There is more than one audio listener; the first one enabled is used.", listener);
  }
}

void AudioSystem::Unregister(AudioListener* listener) { std::erase(listeners_, listener); }

// The listener registered earliest wins; when it unregisters, the next in order takes over.
AudioListener* AudioSystem::activeListener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

std::size_t AudioSystem::sourceCount() const {
  return static_cast<std::size_t>(std::count_if(sources_.begin(), sources_.end(), [](AudioSource* s) { return s; }));
}

double AudioSystem::now() const { return world_.time().unscaledTime; }

void AudioSystem::Record(AudioPlayRecord record) {
  ++playCount_;
  // Drops the oldest quarter in one go, 4096 down to 3072, so the remaining records are not
  // shifted on every play. playCount_ is unaffected.
  if (plays_.size() >= kRecordLimit) plays_.erase(plays_.begin(), plays_.begin() + kRecordLimit / 4);
  plays_.push_back(std::move(record));
}

void AudioSystem::Compact() {
  if (!needsCompaction_) return;
  std::erase(sources_, nullptr);
  needsCompaction_ = false;
}

void AudioSystem::Render(float* out, std::size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  // Pausing leaves silence in out and holds every voice where it is, as no source is advanced.
  if (paused) return;
  const float master = std::isfinite(listenerVolume) ? std::clamp(listenerVolume, 0.0f, 1.0f) : 0.0f;
  const AudioListener* listener = activeListener();
  const Vector3 ear = listener ? listener->transform()->position() : Vector3(0.0f);
  const Vector3 right = listener ? listener->transform()->right() : Vector3(1, 0, 0);
  for (AudioSource* s : sources_) {
    if (!s) continue;
    // Positioned sound: the level falls as minDistance / distance out to maxDistance, and the
    // pan follows the direction from the listener's right; spatialBlend fades both in.
    const float blend = std::isfinite(s->spatialBlend) ? std::clamp(s->spatialBlend, 0.0f, 1.0f) : 0.0f;
    float distanceGain = 1, pan = 0;
    if (blend > 0 && listener) {
      const Vector3 offset = s->transform()->position() - ear;
      const float d = glm::length(offset);
      // The floor of 0.01 keeps the ratio below meaningful, and maxD is never less than minD. With
      // minDistance 1 at 4 m the attenuation is 0.25; a blend of 0.5 softens that to 0.625.
      const float minD = std::max(0.01f, std::isfinite(s->minDistance) ? s->minDistance : 1.0f);
      const float maxD = std::max(minD, std::isfinite(s->maxDistance) ? s->maxDistance : 500.0f);
      const float attenuation = d <= minD ? 1.0f : minD / std::min(d, maxD);
      distanceGain = 1 + (attenuation - 1) * blend;
      if (d > 1e-5f) pan = std::clamp(Dot(offset / d, right), -1.0f, 1.0f) * blend;
    }
    // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1, while the centre
    // leaves both at 1.
    s->MixAndAdvance(out, frames, s->BaseGain() * master * distanceGain, std::min(1.0f, 1 - pan),
                     std::min(1.0f, 1 + pan));
  }
  for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioSystem::OnEndFrame() {
  Compact();
  const double seconds = world_.time().unscaledDeltaTime;
  if (seconds <= 0) return;
  // Without an output there are no sample frames to round to, so voices move by the exact frame
  // time.
  if (!output_) {
    if (!paused)
      for (AudioSource* s : sources_)
        if (s) s->AdvanceOnly(seconds);
    Compact();
    return;
  }
  // Whole sample frames per game frame; the remainder is carried so time does not drift.
  pendingFrames_ += seconds * kSampleRate;
  // At 144 frames per second each game frame is worth 306.25 sample frames: 306 are rendered, and
  // the carried quarters make every fourth one 307.
  const auto frames = static_cast<std::size_t>(pendingFrames_);
  pendingFrames_ -= static_cast<double>(frames);
  if (frames == 0) return;
  buffer_.resize(frames * 2);
  Render(buffer_.data(), frames);
  Compact();
  output_->Submit(buffer_.data(), frames, kSampleRate);
}

}  // namespace rr
