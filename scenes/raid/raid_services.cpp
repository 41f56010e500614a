#include "scenes/raid/raid_services.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/ads/admob_ads_manager.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/foundation/synthesized_music.h"
#include "game/foundation/synthesized_sfx.h"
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
  source->playOnAwake = true;

  if (AdmobAdsManager::Instance) return;
  const Json& ids = layout::Member(root, "ads");
  auto* ads = GameObject::Create("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
  ads->LovinInter = layout::String(ids, "LovinInter", "");
  ads->LovinReward = layout::String(ids, "LovinReward", "");
  ads->ADMOB_APP_ID = layout::String(ids, "ADMOB_APP_ID", "");
  ads->ADMOB_BANNER_AD_ID = layout::String(ids, "ADMOB_BANNER_AD_ID", "");
  ads->ADMOB_APPOPEN_AD_ID = layout::String(ids, "ADMOB_APPOPEN_AD_ID", "");
  ads->ADMOB_MEDIUMBANNER_AD_ID = layout::String(ids, "ADMOB_MEDIUMBANNER_AD_ID", "");
}

}  // namespace rr
