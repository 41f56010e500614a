/*
 * Turns sound recipes from the layout into clips and sets up the scene's audio and ad objects.
 * Interface clips and effects go through the shared sfx mixer group, the music through the music
 * group. The SoundManager and the music source are made on each call, while the effects and ad
 * managers are made only if no instance exists yet.
 */
#include "scenes/checkpoint/checkpoint_services.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_synthesizer.h"
#include "engine/core/game_object.h"
#include "game/ads/admob_ads_manager.h"
#include "game/checkpoint/sound_manager.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/foundation/synthesized_music.h"
#include "game/foundation/synthesized_sfx.h"
#include "scenes/common/game_audio.h"

namespace rr::checkpoint {

using layout::Json;

// A missing or unknown kind falls back to a click, so a misspelt recipe still gives a sound.
AudioClipPtr SynthesizedClip(const Json& r, const char* name) {
  const ClipKind kind = ClipKindFromName(layout::String(r, "kind", "Click")).value_or(ClipKind::Click);
  const float frequency = layout::Number(r, "frequency", 1000);
  const float seconds = layout::Number(r, "duration", 0.1f);
  ClipRecipe recipe;
  // Each kind uses only some of the figures: endFrequency matters to a sweep alone, and noise
  // takes its seconds before its frequency.
  switch (kind) {
    case ClipKind::Chime: recipe = ClipRecipe::Chime(name, frequency); break;
    case ClipKind::Sweep: recipe = ClipRecipe::Sweep(name, frequency, layout::Number(r, "endFrequency", 2000), seconds); break;
    case ClipKind::Thump: recipe = ClipRecipe::Thump(name, frequency); break;
    case ClipKind::Noise: recipe = ClipRecipe::Noise(name, seconds, frequency); break;
    default: recipe = ClipRecipe::Click(name, frequency); break;
  }
  // Set after the switch because chime, thump and click are not given a length; it replaces
  // whatever they chose, so a chime without a duration entry gets 0.1 seconds.
  recipe.duration = seconds;
  return AudioSynthesizer::Build(recipe);
}

SoundManager* BuildCheckpointServices(const Json& root) {
  const GameAudio& audio = SharedGameAudio();
  const Json& sounds = layout::Member(root, "sounds");

  auto* sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  sound->MobileBtnClickSound = SynthesizedClip(layout::Member(sounds, "keypad"), "KeypadClick");
  sound->ButtonClickSound = SynthesizedClip(layout::Member(sounds, "button"), "ButtonClick");
  sound->CashSound = SynthesizedClip(layout::Member(sounds, "cash"), "Cash");
  sound->SirenSound = SynthesizedClip(layout::Member(sounds, "siren"), "Siren");
  sound->outputAudioMixerGroup = audio.sfx;

  // An effects manager that is already running is kept as it is, with its clips and mixer group.
  if (!GameSfxManager::Instance) {
    auto* sfx = GameObject::Create("GameSfxManager")->AddComponent<GameSfxManager>();
    sfx->sfxMixerGroup = audio.sfx;
    SynthesizedSfx::AssignTo(*sfx);
  }

  auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
  music->clip = SynthesizedMusic::Checkpoint();
  music->outputAudioMixerGroup = audio.music;
  music->loop = true;
  music->volume = 0.3f;
  music->playOnAwake = true;

  // This return ends the function early when ads are already running, so any further service has
  // to be set up above it.
  if (AdmobAdsManager::Instance) return sound;
  const Json& ids = layout::Member(root, "ads");
  auto* ads = GameObject::Create("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
  ads->LovinInter = layout::String(ids, "LovinInter", "");
  ads->LovinReward = layout::String(ids, "LovinReward", "");
  ads->ADMOB_APP_ID = layout::String(ids, "ADMOB_APP_ID", "");
  ads->ADMOB_BANNER_AD_ID = layout::String(ids, "ADMOB_BANNER_AD_ID", "");
  ads->ADMOB_APPOPEN_AD_ID = layout::String(ids, "ADMOB_APPOPEN_AD_ID", "");
  ads->ADMOB_MEDIUMBANNER_AD_ID = layout::String(ids, "ADMOB_MEDIUMBANNER_AD_ID", "");
  return sound;
}

}  // namespace rr::checkpoint
