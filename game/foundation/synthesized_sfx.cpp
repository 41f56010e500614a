/*
 * Builds the game's sound effects from short recipes, adjusting length or volume where the
 * recipe's own values are not wanted. Each getter holds its result in a function-local static, so
 * synthesis happens on the first call. AssignTo calls all the getters and so builds whatever is
 * not built yet, which makes it the costly call if it comes first.
 */
#include "game/foundation/synthesized_sfx.h"

#include "engine/audio/audio_synthesizer.h"
#include "game/foundation/game_sfx_manager.h"

namespace rr {
namespace {

AudioClipPtr Built(ClipRecipe recipe) { return AudioSynthesizer::Build(recipe); }

}  // namespace

const std::vector<AudioClipPtr>& SynthesizedSfx::ButtonClicks() {
  // Neighbouring pitches, so repeated taps do not sound identical.
  static const std::vector<AudioClipPtr> clicks = {
      Built(ClipRecipe::Click("ButtonClick1", 2500)),
      Built(ClipRecipe::Click("ButtonClick2", 2900)),
      Built(ClipRecipe::Click("ButtonClick3", 2150)),
  };
  return clicks;
}

AudioClipPtr SynthesizedSfx::BatSlash() {
  static const AudioClipPtr clip = Built(ClipRecipe::Sweep("BatSlash", 900, 220, 0.18f));
  return clip;
}

AudioClipPtr SynthesizedSfx::Hit() {
  static const AudioClipPtr clip = [] {
    // The initializer lambda lets the recipe be adjusted before the static is set, and it runs
    // once.
    ClipRecipe r = ClipRecipe::Thump("Hit", 120);
    r.duration = 0.16f;
    return Built(r);
  }();
  return clip;
}

AudioClipPtr SynthesizedSfx::HitCry() {
  static const AudioClipPtr clip = [] {
    ClipRecipe r = ClipRecipe::Sweep("HitCry", 640, 360, 0.32f);
    r.volume = 0.5f;
    return Built(r);
  }();
  return clip;
}

AudioClipPtr SynthesizedSfx::FootStep() {
  static const AudioClipPtr clip = [] {
    ClipRecipe r = ClipRecipe::Thump("FootStep", 70);
    r.duration = 0.08f;
    r.volume = 0.45f;
    return Built(r);
  }();
  return clip;
}

// Replaces whatever the slots held before, so clips assigned earlier are lost.
void SynthesizedSfx::AssignTo(GameSfxManager& sfx) {
  sfx.ButtonClick = ButtonClicks();
  sfx.BatSlash = BatSlash();
  sfx.Hit = Hit();
  sfx.HitCry = HitCry();
  sfx.FootStep = FootStep();
}

}  // namespace rr
