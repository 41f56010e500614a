/*
 * Switches the companion object on and off with this component's own enabled state; an unset
 * companion is skipped.
 */
#include "game/frontend/panel_companion.h"

#include "engine/core/game_object.h"

namespace rr {

void PanelCompanion::OnEnable() {
  if (GameObject* g = companion.get()) g->SetActive(true);
}

void PanelCompanion::OnDisable() {
  if (GameObject* g = companion.get()) g->SetActive(false);
}

void PanelCompanion::Describe(Inspector& in) const { in.Field("companion", companion); }

}  // namespace rr
