#pragma once
// The checkpoint's screen in the phone layout: factory cash, coins, trust meter and pause
// along the top; the decision buttons bottom right with the hand-scan button above them; the
// info and warning banners; the pause, complete and loading panels; and the flying coin.
#include "engine/core/prefab.h"
#include "scenes/common/layout_json.h"

namespace rr {
class Canvas;
class Slider;
class Text;
class Transform;
}  // namespace rr

namespace rr::checkpoint {

class MainUIManager;

struct CheckpointHud {
  MainUIManager* ui = nullptr;
  Canvas* canvas = nullptr;
  Transform* play = nullptr;       // the in-play panel: the keypad goes here
  Text* factoryCash = nullptr;     // the keypad's TotalCashTxt
  Text* lowCashText = nullptr;     // the low-cash banner's line
  Slider* trust = nullptr;
  GameObject* scannerUI = nullptr;
  Prefab coin;
};

CheckpointHud BuildCheckpointHud(const layout::Json& root);

}  // namespace rr::checkpoint
