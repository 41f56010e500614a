/*
 * Sets up a single surviving instance with one audio source, then funnels every sound through
 * Play. The random variants only choose a clip and hand it on, so missing clips and a missing
 * source are dealt with in one place.
 */
#include "game/foundation/game_sfx_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

namespace rr {

void GameSfxManager::Awake() {
  // A duplicate leaves before touching Instance or creating a source.
  if (GameSfxManager* live = Instance.get(); live && live != this) {
    Destroy(gameObject());  // the first service wins
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());

  AudioSource* source = GetComponent<AudioSource>();
  if (!source) source = gameObject()->AddComponent<AudioSource>();
  source->playOnAwake = false;
  sfxSource = source;
  // Without a group the source still plays, but outside the effects group's control.
  if (sfxMixerGroup)
    source->outputAudioMixerGroup = sfxMixerGroup;
  else
    Debug::LogWarning("SFX Mixer Group is not assigned!", this);
}

void GameSfxManager::Play(const AudioClipPtr& clip) {
  if (!clip) return;
  // sfxSource is filled in by Awake, so an earlier call is silent.
  if (AudioSource* source = sfxSource.get()) source->PlayOneShot(clip);
}

void GameSfxManager::PlayRandom(const std::vector<AudioClipPtr>& clips) {
  const std::vector<AudioClipPtr>& pool = clips.empty() ? ButtonClick : clips;
  if (pool.empty()) return;
  Play(pool[static_cast<std::size_t>(Random::Range(0, static_cast<int>(pool.size())))]);
}

// The empty list is what selects the ButtonClick fallback.
void GameSfxManager::PlayRandom() { PlayRandom({}); }

void GameSfxManager::PlayRandomSound() { PlayRandom(); }

void GameSfxManager::Describe(Inspector& in) const {
  auto clipName = [](const AudioClipPtr& c) { return c ? c->name() : std::string(); };
  in.Field("sfxMixerGroup", sfxMixerGroup ? sfxMixerGroup->name() : std::string());
  in.BeginArray("ButtonClick");
  for (const AudioClipPtr& c : ButtonClick) in.Field("", clipName(c));
  in.EndArray();
  in.Field("sfxSource", sfxSource);
  in.Field("BatSlash", clipName(BatSlash));
  in.Field("Hit", clipName(Hit));
  in.Field("HitCry", clipName(HitCry));
  in.Field("FootStep", clipName(FootStep));
}

}  // namespace rr
