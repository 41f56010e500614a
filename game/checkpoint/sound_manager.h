#pragma once
// The checkpoint's interface sounds, each played once as flat (non-positional) sound on a
// temporary object under the main camera that goes when the clip ends. One per scene,
// published as Instance when created.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace rr::checkpoint {

class SoundManager final : public Behaviour {
 public:
  static SoundManager* Instance();

  AudioClipPtr MobileBtnClickSound;  // keypad digit
  AudioClipPtr ButtonClickSound;     // decision buttons and payment
  AudioClipPtr CashSound;            // start of a coin effect
  AudioClipPtr SirenSound;           // scanner alarm
  AudioMixerGroupPtr outputAudioMixerGroup;  // the effects channel, so the volume setting holds

  // Plays the clip once at the camera ("TempAudio_<clip>"); nothing for a missing clip.
  void PlaySoundAtSpecificPos(const AudioClipPtr& audioClip);

  void Awake() override;
  void OnDestroy() override;
  void Describe(Inspector& in) const override;
};

}  // namespace rr::checkpoint
