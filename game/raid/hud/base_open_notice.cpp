/*
 * Compares the unlocked base with the last one announced on every frame, and when it is a new one
 * writes its name into the notice text, shows that text and starts the timer that hides it again.
 */
#include "game/raid/hud/base_open_notice.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/foundation/i_owner.h"
#include "game/raid/bases/base_cycle_manager.h"
#include "game/raid/bases/home_base_zone.h"

namespace rr {

void BaseOpenNotice::Update() {
  Text* text = noticeText.get();
  if (!text) return;
  BaseCycleManager* cycle = BaseCycleManager::Instance();
  HomeBaseZone* open = cycle ? cycle->UnlockedBase.get() : nullptr;
  // announced keeps its value while no base is unlocked, so the same base coming back after such a
  // gap raises no second notice.
  if (open && open != announced.get()) {
    announced = open;
    text->text = NameOf(open) + " is open!";
    text->gameObject()->SetActive(true);
    shownFor = 0;
    return;
  }
  if (shownFor < 0) return;
  shownFor += Time::deltaTime();
  if (shownFor >= showSeconds) {
    text->gameObject()->SetActive(false);
    shownFor = -1;
  }
}

std::string BaseOpenNotice::NameOf(const HomeBaseZone* base) const {
  // The first entry for this base with a non-empty name wins.
  for (const BaseName& n : baseNames)
    if (n.base.get() == base && !n.name.empty()) return n.name;
  return "A base";
}

void BaseOpenNotice::Describe(Inspector& in) const {
  in.Field("noticeText", noticeText);
  in.Field("showSeconds", showSeconds);
  in.Field("announced", announced);
  in.Field("shownFor", shownFor);
}

}  // namespace rr
