#pragma once
// Plays clips on an object: one clip at a time through Play, and any number of overlapping
// one-shots. Playback runs on unscaled time, so a paused game (time scale 0) still sounds.
//
// Effective volume = volume × one-shot scale × the mixer groups' gains × the listener's
// volume, and 0 while muted; spatialBlend fades in distance attenuation and panning from the
// active AudioListener.
#include <cstddef>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace rr {

class AudioSystem;

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  AudioClipPtr clip;                            // what Play plays
  AudioMixerGroupPtr outputAudioMixerGroup;     // null: straight to the listener
  float volume = 1;                             // 0..1, clamped when played
  float pitch = 1;                              // playback rate, 0..3, clamped when played
  float spatialBlend = 0;                       // 0: flat (2D); 1: fully positioned (3D)
  float minDistance = 1;                        // metres; full level inside it
  float maxDistance = 500;                      // metres; attenuation stops growing beyond it
  bool loop = false;                            // read while playing: clearing it lets the clip end
  bool mute = false;                            // keeps playing, silently
  bool playOnAwake = true;                      // Play whenever the source becomes enabled and active

  // Starts clip from its beginning (restarting it if it was playing); one-shots carry on.
  // Nothing without a clip; refused (logged once) on a disabled or inactive source.
  void Play();
  // Plays clip once on top of whatever is playing; never loops. A null clip is logged once.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
  void Stop();      // the clip and every one-shot
  void Pause();     // everything holds its place
  void UnPause();
  // While the clip or any one-shot sounds and the source is not paused.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  float time() const;                 // seconds into the clip started by Play; 0 when stopped
  void SetTime(float seconds);        // clamped into the clip
  // The level a voice at scale 1 would have now, without the spatial part.
  float EffectiveVolume() const;

  void Describe(Inspector& out) const override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  struct Voice {
    AudioClipPtr clip;
    double position = 0;  // seconds into the clip
    float scale = 1;
    bool oneShot = false;
  };

  bool EnsureRegistered();
  void RecordPlay(const AudioClip& played, float scale, bool oneShot);
  AudioSystem* FindSystem() const;
  float ClampedPitch() const;
  float BaseGain() const;  // volume, mute and mixer groups
  // Adds frames of this source's sound into interleaved stereo out (at 44.1 kHz) and moves
  // its voices on; gain and pans come from the listener.
  void MixAndAdvance(float* out, std::size_t frames, float gain, float panLeft, float panRight);
  void AdvanceOnly(double seconds);
  bool AdvanceVoice(Voice& v, double clipSeconds, bool loops) const;

  Voice main_;
  bool mainPlaying_ = false;
  std::vector<Voice> oneShots_;
  bool paused_ = false;
  AudioSystem* system_ = nullptr;
  bool registered_ = false;
  bool warnedInactive_ = false;
  bool warnedNullClip_ = false;
};

}  // namespace rr
