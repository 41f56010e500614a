/*
 * Sets up the raid's sound and ads: an effects object and a looping music source, each sent to its
 * own group of the shared audio, then the ad service, configured from the layout's "ads" entry.
 */
#include "scenes/raid/raid_services.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/foundation/synthesized_music.h"
#include "game/foundation/synthesized_sfx.h"
#include "scenes/common/ad_service.h"
#include "scenes/common/game_audio.h"

namespace rr {

using layout::Json;

void BuildRaidServices(const Json& root) {
  const GameAudio& audio = SharedGameAudio();

  GameObject* sfxObject = GameObject::Create("GameSfxManager");
  auto* sfx = sfxObject->AddComponent<GameSfxManager>();
  sfx->sfxMixerGroup = audio.sfx;
  SynthesizedSfx::AssignTo(*sfx);

  GameObject* music = GameObject::Create("Music");
  auto* source = music->AddComponent<AudioSource>();
  source->clip = SynthesizedMusic::Raid();
  source->outputAudioMixerGroup = audio.music;
  source->loop = true;
  source->volume = 0.35f;
  // No call here starts the music; this flag asks for it.
  source->playOnAwake = true;

  BuildAdService(layout::Member(root, "ads"));
}

}  // namespace rr
