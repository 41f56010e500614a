/*
 * Builds the surprise bonus popup from the raid world data and leaves it hidden. The settings go
 * into the popup component first, because the row of tiles is laid out from its final reward
 * sequence. Then come the panel, a tile for each amount, the countdown text and the two buttons,
 * and the component is handed references to what it has to drive.
 */
#include "scenes/raid/surprise_popup.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/pref_manager.h"
#include "game/raid/hud/surprise_reward_popup.h"
#include "game/raid/hud/ui_manager.h"
#include "scenes/common/scene_widgets.h"
#include "scenes/raid/raid_data.h"
#include "scenes/raid/raid_hud.h"

namespace rr {

namespace {
const Color kPanelColor(0.08f, 0.1f, 0.16f, 0.95f);
const Color kTileColor = Color::FromHex(0x1F4F86);  // the amount on a tile
const Color kCoinColor = Color::FromHex(0xF2C230);
constexpr float kTileWidth = 300, kTileGap = 40;
}  // namespace

// The component sits on an object of its own beside the panel, not inside it, so switching the
// panel off does not switch the component off with it.
SurpriseRewardPopup* BuildSurprisePopup(const RaidHud& hud) {
  const layout::Json& data = layout::Member(layout::RaidWorld(), "surprise");
  Transform* top = hud.ui->transform();
  auto* popup = GameObject::Create("SurpriseRewardPopup", top)->AddComponent<SurpriseRewardPopup>();
  popup->popupInterval = layout::Number(data, "popupInterval", popup->popupInterval);
  popup->rewardDelay = layout::Number(data, "rewardDelay", popup->rewardDelay);
  // A missing, malformed or empty list leaves the component's own default sequence in place, and
  // the tiles then show that one.
  if (const layout::Json& amounts = layout::Member(data, "rewardSequence"); amounts.is_array() && !amounts.empty()) {
    popup->rewardSequence.clear();
    for (const layout::Json& a : amounts) popup->rewardSequence.push_back(layout::IntValue(a, 0, 0, layout::kMaxCoins));
  }

  Image* panel = widgets::Panel("SurpriseBonusPanel", top, {{0.5f, 0.5f}, {0, -20}, {1560, 820}}, kPanelColor);
  panel->sprite = "round";
  Transform* p = panel->transform();
  widgets::Label("Title", p, {{0.5f, 1}, {0, -90}, {1300, 110}}, "SURPRISE BONUS!", 84, Color::FromHex(0xFFD75A))
      ->fontStyle = FontStyle::Bold;

  const int count = static_cast<int>(popup->rewardSequence.size());
  // The row is centred on the panel. Three tiles take 3 * 300 + 2 * 40 = 980, so their centres
  // fall at -340, 0 and 340.
  const float rowWidth = count * kTileWidth + (count - 1) * kTileGap;
  for (int i = 0; i < count; ++i) {
    const float x = -rowWidth * 0.5f + kTileWidth * 0.5f + i * (kTileWidth + kTileGap);
    RectTransform* tile = widgets::Widget("Tile" + std::to_string(i), p, {{0.5f, 0.5f}, {x, 40}, {kTileWidth, 300}});
    // First child: the tile's picture, greyed once paid; second: the marker of the current one.
    Image* picture = widgets::Panel("Picture", tile->transform(), {{0.5f, 0.5f}, {0, 0}, {kTileWidth, 300}}, Color::white());
    picture->sprite = "round";
    picture->raycastTarget = false;
    Image* marker = widgets::Panel("Marker", tile->transform(), {{0.5f, 0}, {0, -30}, {kTileWidth - 40, 16}},
                                   Color::FromHex(0x7DFFA8));
    marker->sprite = "round";
    marker->raycastTarget = false;
    // Coin and amount hang under the picture, not the tile, so the tile's first two children stay
    // the picture and the marker.
    Image* coin = widgets::Panel("Coin", picture->transform(), {{0.5f, 0.5f}, {0, 40}, {120, 120}}, kCoinColor);
    coin->sprite = "circle";
    coin->raycastTarget = false;
    widgets::Label("Amount", picture->transform(), {{0.5f, 0.5f}, {0, -80}, {kTileWidth, 80}},
                   PrefManager::FormatCoins(popup->rewardSequence[i]), 60, kTileColor)
        ->fontStyle = FontStyle::Bold;
    // Added in sequence order, so the image at index i belongs to the amount at index i.
    popup->rewardImages.emplace_back(tile);
  }

  popup->timerText = widgets::Label("TimerText", p, {{0.5f, 0}, {0, 230}, {900, 80}}, "AD IN 3 SEC", 56, Color::white());
  popup->GetRewardBtn = widgets::MakeButton("GetRewardBtn", p, {{0.5f, 0}, {0, 110}, {560, 150}}, "GET NOW",
                                            Color::FromHex(0x3FA34D), 64);
  popup->CloseBtn = widgets::MakeButton("CloseBtn", p, {{1, 1}, {-80, -80}, {120, 120}}, "X", Color(1, 1, 1, 0.15f), 64);
  popup->SurpriseBonusPanel = panel->gameObject();
  // Switched off only once the whole panel is built and wired to the component.
  panel->gameObject()->SetActive(false);
  return popup;
}

}  // namespace rr
