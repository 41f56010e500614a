/*
 * Publishes one manager for the scene and gives each sound its own short-lived object and source,
 * so sounds can overlap without cutting one another off.
 */
#include "game/checkpoint/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace rr::checkpoint {

namespace {
Ref<SoundManager> instance;

std::string_view ClipName(const AudioClipPtr& clip) { return clip ? std::string_view(clip->name()) : "null"; }
}  // namespace

SoundManager* SoundManager::Instance() { return instance.get(); }

void SoundManager::Awake() { instance = this; }

void SoundManager::OnDestroy() {
  // Only the published manager withdraws itself; an older one destroyed after a newer has taken
  // over leaves the newer in place.
  if (instance.get() == this) instance.reset();
}

void SoundManager::PlaySoundAtSpecificPos(const AudioClipPtr& audioClip) {
  if (!audioClip) return;
  Camera* camera = Camera::main();
  // Without a main camera the object is created with no parent and still plays, since a
  // spatialBlend of 0 makes the sound independent of position.
  GameObject* temp = GameObject::Create("TempAudio_" + std::string(ClipName(audioClip)), camera ? camera->transform() : nullptr);
  temp->transform()->SetLocalPosition(Vec3::zero);
  auto* source = temp->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->spatialBlend = 0;
  source->volume = 1;
  source->outputAudioMixerGroup = outputAudioMixerGroup;
  source->clip = audioClip;
  source->Play();
  Destroy(temp, audioClip->length());
}

void SoundManager::Describe(Inspector& in) const {
  in.Field("MobileBtnClickSound", ClipName(MobileBtnClickSound));
  in.Field("ButtonClickSound", ClipName(ButtonClickSound));
  in.Field("CashSound", ClipName(CashSound));
  in.Field("SirenSound", ClipName(SirenSound));
  in.Field("isInstance", instance.get() == this);
}

}  // namespace rr::checkpoint
