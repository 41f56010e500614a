#pragma once
// What the splash and the menu share: their tuning (data/main_menu.json), the services kept
// across scenes (sound effects, the ad service; each made only when none lives yet), a scene's
// music loop, and the look of their screens.
#include "engine/audio/audio_clip.h"
#include "engine/math/color.h"
#include "scenes/common/layout_json.h"

namespace rr {

class Transform;

namespace frontend {

inline const Color kBackdrop = Color::FromHex(0x141B2D);
inline const Color kPanel = Color(0.09f, 0.12f, 0.2f, 0.94f);
inline const Color kGold = Color::FromHex(0xF2C230);
inline const Color kGreen = Color::FromHex(0x3FA34D);
inline const Color kBlue = Color::FromHex(0x2E8BC0);
inline const Color kRed = Color::FromHex(0xC0392B);
inline const Color kGrey = Color::FromHex(0x4A5166);

const layout::Json& MainMenuData();  // parsed once
void BuildServices();
void BuildMusic(const AudioClipPtr& loop);
// A screen-space camera that clears to the menu's backdrop.
void BuildCamera();

}  // namespace frontend
}  // namespace rr
