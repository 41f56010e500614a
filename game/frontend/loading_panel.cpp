/*
 * Reports the overlay's fields to the inspector; the main menu's Describe opens and closes the
 * object around them.
 */
#include "game/frontend/loading_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/inspector.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace rr {

void LoadingPanel::Describe(Inspector& in) const {
  in.Field("LoadingParent", LoadingParent);
  in.Field("LoadingFiller", LoadingFiller);
  in.Field("LoadingProgressTxt", LoadingProgressTxt);
  in.Field("LoadingTime", LoadingTime);
  in.Field("Pointer", Pointer);
}

}  // namespace rr
