#pragma once
// The raid's intro in "CollectRots": the boss and the player character talk in two speech boxes
// with their portraits in the top corners, over the play view and clear of the HUD's buttons;
// OK after the last line closes it, SKIP closes it after a video (data/raid_world.json,
// "dialogue"). It plays from the start of every raid.
#include "scenes/common/layout_json.h"

namespace rr {

class DialogPanelController;
struct RaidHud;

// On the HUD's canvas. player: the look of the character the boss talks to (an entry of
// "players" in data/raid_layout.json).
DialogPanelController* BuildIntroDialogue(const RaidHud& hud, const layout::Json& player);

}  // namespace rr
