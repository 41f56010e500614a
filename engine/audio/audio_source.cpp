/*
 * Plays one main voice plus a list of overlapping one-shots, each with its own clip, position in
 * seconds and scale. Play and PlayOneShot go through EnsureRegistered, which sets system_, before
 * RecordPlay uses it. From then on MixAndAdvance or AdvanceOnly moves the voices, with or without
 * sound, and drops those that have ended. One paused_ flag holds all voices together.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace rr {

namespace {
// Infinity reads as 0 here, not as 1.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
  // Keeps the system from holding a pointer to a destroyed source.
  if (registered_ && system_) system_->Unregister(this);
}

AudioSystem* AudioSource::FindSystem() const {
  if (system_) return system_;
  return gameObject() ? gameObject()->world().FindSystem<AudioSystem>() : nullptr;
}

bool AudioSource::EnsureRegistered() {
  // Enabled and active is enough: a source asked to play from a builder, before its
  // OnEnable has run, still plays.
  if (!enabled() || !gameObject()->activeInHierarchy()) {
    if (!warnedInactive_) {
      warnedInactive_ = true;
      Debug::LogWarning("AudioSource: cannot play a disabled or inactive audio source.", this);
    }
    return false;
  }
  if (!system_) system_ = &gameObject()->world().System<AudioSystem>();
  // The flag keeps repeated plays from registering the source twice.
  if (!registered_) {
    system_->Register(this);
    registered_ = true;
  }
  return true;
}

// Negative pitch becomes 0, which holds voices in place; a non-finite one plays at normal speed.
float AudioSource::ClampedPitch() const { return std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 3.0f) : 1.0f; }

// Leaves out the listener level, which EffectiveVolume adds. The result can exceed 1 through a
// boosted group: volume 0.5 in a group at +20 dB gives 5.
float AudioSource::BaseGain() const {
  if (mute) return 0;
  float gain = Clamp01(volume);
  if (outputAudioMixerGroup) gain *= outputAudioMixerGroup->EffectiveGain();
  return gain;
}

float AudioSource::EffectiveVolume() const {
  const AudioSystem* system = FindSystem();
  return BaseGain() * (system ? Clamp01(system->listenerVolume) : 1.0f);
}

// Uses system_ unchecked, so EnsureRegistered must have succeeded first. With volume 0.5, scale
// 0.5, a group at −20 dB and full listener level, volume is 0.25 and effectiveVolume 0.025.
void AudioSource::RecordPlay(const AudioClip& played, float scale, bool oneShot) {
  AudioPlayRecord r;
  r.clip = played.name();
  r.source = ObjectName();
  r.sourceRef = Ref<AudioSource>(this);
  r.group = outputAudioMixerGroup ? outputAudioMixerGroup->name() : std::string();
  r.volume = Clamp01(volume) * scale;
  r.effectiveVolume = EffectiveVolume() * scale;
  r.time = system_->now();
  r.oneShot = oneShot;
  r.loop = !oneShot && loop;
  system_->Record(std::move(r));
}

void AudioSource::Play() {
  if (!clip || !EnsureRegistered()) return;
  // Restarts the main voice from the beginning; one-shots already sounding carry on.
  main_ = Voice{clip, 0, 1, false};
  // An empty clip is heard for no time at all.
  mainPlaying_ = !clip->empty();
  // The flag is shared, so this also resumes paused one-shots. PlayOneShot leaves it alone, and a
  // one-shot added while paused waits for UnPause or Play.
  paused_ = false;
  RecordPlay(*clip, 1, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) {
    if (!warnedNullClip_) {
      warnedNullClip_ = true;
      Debug::LogWarning("AudioSource: PlayOneShot was given no clip.", this);
    }
    return;
  }
  if (!EnsureRegistered()) return;
  const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
  // An empty clip is not queued but is still recorded below. The scale has no upper limit.
  if (!oneShot->empty()) oneShots_.push_back(Voice{oneShot, 0, scale, true});
  RecordPlay(*oneShot, scale, true);
}

void AudioSource::Stop() {
  mainPlaying_ = false;
  main_ = Voice{};
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  // With nothing playing there is nothing to hold, so the flag is not set.
  if (mainPlaying_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const { return !paused_ && (mainPlaying_ || !oneShots_.empty()); }

float AudioSource::time() const { return mainPlaying_ ? static_cast<float>(main_.position) : 0.0f; }

void AudioSource::SetTime(float seconds) {
  if (!mainPlaying_ || !main_.clip) return;
  // The end itself is allowed; the next advance then finishes the voice or wraps it.
  main_.position = std::clamp(std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0, 0.0,
                              static_cast<double>(main_.clip->length()));
}

bool AudioSource::AdvanceVoice(Voice& v, double seconds, bool loops) const {
  const double length = v.clip->length();
  v.position += seconds;
  if (v.position < length) return true;
  if (loops && length > 0) {
    v.position = std::fmod(v.position, length);
    return true;
  }
  return false;
}

void AudioSource::AdvanceOnly(double seconds) {
  if (paused_) return;
  // Pitch scales clip time, so 0.5 seconds at pitch 2 moves each voice by 1 second.
  const double step = seconds * ClampedPitch();
  if (mainPlaying_) mainPlaying_ = AdvanceVoice(main_, step, loop);
  std::erase_if(oneShots_, [&](Voice& v) { return !AdvanceVoice(v, step, false); });
}

// Adds to out instead of overwriting it, so sources can share one buffer, which the caller must
// have initialised.
void AudioSource::MixAndAdvance(float* out, std::size_t frames, float gain, float panLeft, float panRight) {
  if (paused_) return;
  // Clip seconds per output frame. SampleAt interpolates, so the step need not land on whole
  // samples.
  const double step = static_cast<double>(ClampedPitch()) / AudioSystem::kSampleRate;
  auto mix = [&](Voice& v, bool loops) {
    const float g = gain * v.scale;
    const double length = v.clip->length();
    for (std::size_t i = 0; i < frames; ++i) {
      const float s = v.clip->SampleAt(v.position) * g;
      out[2 * i] += s * panLeft;
      out[2 * i + 1] += s * panRight;
      v.position += step;
      if (v.position >= length) {
        // A voice that ends partway leaves the remaining frames as they were.
        if (!loops || length <= 0) return false;
        v.position = std::fmod(v.position, length);
      }
    }
    return true;
  };
  if (mainPlaying_) mainPlaying_ = mix(main_, loop);
  // One-shots ignore the loop setting and are removed at their end.
  std::erase_if(oneShots_, [&](Voice& v) { return !mix(v, false); });
}

void AudioSource::OnEnable() {
  // Play registers the source itself, so the other branch is needed only when nothing starts.
  if (playOnAwake && clip) Play();
  else EnsureRegistered();
}

void AudioSource::OnDisable() {
  Stop();
  if (registered_ && system_) system_->Unregister(this);
  // Lets the next enable register again and keeps the destructor from unregistering twice.
  registered_ = false;
}

void AudioSource::Describe(Inspector& out) const {
  out.Field("enabled", enabled());
  out.Field("clip", clip ? clip->name() : std::string());
  out.Field("isPlaying", isPlaying());
  out.Field("isPaused", paused_);
  out.Field("time", time());
  out.Field("loop", loop);
  // Volume and pitch are written as set, not as limited for playback.
  out.Field("volume", volume);
  out.Field("pitch", pitch);
  out.Field("spatialBlend", spatialBlend);
  out.Field("minDistance", minDistance);
  out.Field("maxDistance", maxDistance);
  out.Field("mute", mute);
  out.Field("playOnAwake", playOnAwake);
  out.Field("outputAudioMixerGroup", outputAudioMixerGroup ? outputAudioMixerGroup->name() : std::string());
  out.Field("oneShots", static_cast<int>(oneShots_.size()));
}

}  // namespace rr
