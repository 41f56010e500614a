/*
 * Prepares the HUD's flying coins without launching any. A layer on the HUD canvas carries the
 * spawner and its chime, the spawner holds a template for the coins, and a box with no image marks
 * where they land. Sizes and offsets come from the "coinFly" entry, each with a fallback.
 */
#include "scenes/raid/coin_effect.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_synthesizer.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/cash_coin_spawner.h"
#include "game/raid/hud/ui_manager.h"
#include "scenes/raid/raid_data.h"
#include "scenes/raid/raid_hud.h"

namespace rr {

void BuildCoinEffect(const RaidHud& hud) {
  const layout::Json& look = layout::Member(layout::RaidLayout(), "coinFly");
  const Vector2 coinSize = layout::Vec2(look, "coinSize", {56, 56});
  Transform* canvas = hud.ui->transform();
  RectTransform* layer = RectTransform::Create("CoinFlyLayer", canvas);
  layer->gameObject()->layer = LayerMask::NameToLayer("UI");
  RectTransform* box = RectTransform::Create("CoinBox", layer);
  box->SetSizeDelta(layout::Vec2(look, "boxSize", {120, 120}));
  // The offset is added to the counter's own position, so the target moves along with the counter:
  // one at (800, 450) with the default offset gives (620, 450).
  box->SetAnchoredPosition(hud.coinCounter + layout::Vec2(look, "targetOffset", {-180, 0}));  // over the coin icon

  auto* spawner = layer->gameObject()->AddComponent<CashCoinSpawner>();
  // coinSize is captured by value because the spawner keeps this recipe after the function
  // returns, when a reference to the local would dangle.
  spawner->CoinTemplate = Prefab{"Coin", [coinSize](GameObject& root) {
                                   root.layer = LayerMask::NameToLayer("UI");
                                   root.AddComponent<RectTransform>()->SetSizeDelta(coinSize);
                                   auto* img = root.AddComponent<Image>();
                                   img->sprite = "circle";  // round, like the counter's coin
                                   img->color = Color::FromHex(0xFFC93C);
                                   // Coins in flight must not swallow taps meant for the buttons
                                   // beneath them.
                                   img->raycastTarget = false;
                                 }};
  spawner->CoinBox = box;
  spawner->Parent = layer->transform();
  spawner->baseScale = 1;
  // The player stands where the bursts start (the middle of the screen): they fan out small,
  // over the player's head, and fly up to the counter from there.
  spawner->fanRadius = layout::Number(look, "fanRadius", 140);
  spawner->startOffset = layout::Vec2(look, "startOffset", {0, 380});
  auto* audio = layer->gameObject()->AddComponent<AudioSource>();
  // Otherwise the chime would sound as soon as the scene starts.
  audio->playOnAwake = false;
  audio->clip = AudioSynthesizer::Build(ClipRecipe::Chime("CoinChime", 1568));
  spawner->CoinAudio = audio;
}

}  // namespace rr
