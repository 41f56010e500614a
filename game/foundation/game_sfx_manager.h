#pragma once
// The sound-effect service: one for the whole application, kept across scene loads (a copy
// in a later scene destroys its whole object). Every effect plays as an overlapping one-shot
// on one source routed to the effects mixer group, so one volume setting governs them all.
// Clips and the group are set on the service object by the scene (SynthesizedSfx has clips
// for each slot).
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace rr {

class AudioSource;

class GameSfxManager : public Behaviour {
 public:
  static inline Ref<GameSfxManager> Instance;

  AudioMixerGroupPtr sfxMixerGroup;        // the effects channel
  std::vector<AudioClipPtr> ButtonClick;   // one picked at random per click
  AudioClipPtr BatSlash;                   // melee swing
  AudioClipPtr Hit;                        // a weapon hit lands
  AudioClipPtr HitCry;                     // a character cries out when hit
  AudioClipPtr FootStep;                   // player footstep

  void Awake() override;

  // Plays clip once over whatever sounds; nothing for a missing clip.
  void Play(const AudioClipPtr& clip);
  // A random clip of clips; with an empty list, a random button click; with neither, nothing.
  void PlayRandom(const std::vector<AudioClipPtr>& clips);
  // A random button click (buttons wired in the scene call this).
  void PlayRandom();
  void PlayRandomSound();

  void Describe(Inspector& in) const override;

 private:
  Ref<AudioSource> sfxSource;
};

}  // namespace rr
