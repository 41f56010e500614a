/*
 * Creates the cycle manager and the line that announces an opened base, and fills both from the
 * same "rotation" settings. The two are not linked to each other here: each gets its own list of
 * the enemy bases, the notice's paired with display names. The bases and the HUD must therefore be
 * built first.
 */
#include "scenes/raid/base_rotation.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/i_owner.h"
#include "game/raid/bases/base_cycle_manager.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/hud/base_open_notice.h"
#include "game/raid/hud/ui_manager.h"
#include "scenes/common/scene_widgets.h"
#include "scenes/raid/raid_data.h"
#include "scenes/raid/raid_hud.h"

namespace rr {

BaseCycleManager* BuildBaseRotation(HomeBaseZone& playerBase, const std::vector<HomeBaseZone*>& enemyBases,
                                    const RaidHud& hud) {
  const layout::Json& data = layout::Member(layout::RaidWorld(), "rotation");
  auto* cycle = GameObject::Create("BaseCycleManager")->AddComponent<BaseCycleManager>();
  // The component's own value serves as the fallback, so a setting left out of the data keeps the
  // default declared in the class.
  cycle->switchInterval = layout::Number(data, "switchInterval", cycle->switchInterval);
  cycle->useRandomOrder = layout::Flag(data, "useRandomOrder", cycle->useRandomOrder);
  for (HomeBaseZone* base : enemyBases) cycle->allBases.emplace_back(base);
  cycle->PlayerBase = &playerBase;

  // Under the coin counter, over the play view's top edge.
  GameObject* panel = hud.ui->GamePlayPanel.get();
  // Without a play panel the line hangs directly under the HUD's root; hud.ui itself must not be
  // null.
  Transform* parent = panel ? panel->transform() : hud.ui->transform();
  // On a dark plate of its own (on the text's object), so it reads on a bright sky too.
  Image* plate = widgets::Panel("BaseOpenTxt", parent, {{0.5f, 1}, {0, -250}, {1000, 110}}, Color(0.05f, 0.06f, 0.1f, 0.8f));
  plate->sprite = "plate";
  plate->raycastTarget = false;
  auto* line = plate->gameObject()->AddComponent<Text>();
  line->fontSize = 64;
  line->color = Color::FromHex(0x7DFFA8);
  line->raycastTarget = false;
  line->gameObject()->SetActive(false);
  // The notice has an object of its own, so it stays active while the text's object is hidden.
  auto* notice = GameObject::Create("BaseOpenNotice", parent)->AddComponent<BaseOpenNotice>();
  notice->noticeText = line;
  notice->showSeconds = layout::Number(data, "noticeSeconds", notice->showSeconds);
  const layout::Json& names = layout::Member(data, "names");
  for (HomeBaseZone* base : enemyBases)
    notice->baseNames.push_back({base, layout::String(names, base->gameObject()->name, "")});
  return cycle;
}

}  // namespace rr
