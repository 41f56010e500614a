#include "scenes/raid/guard_stand_in.h"

#include "game/raid/bases/home_base_zone.h"
#include "game/raid/items/pickable_object.h"

namespace rr {

void GuardStandIn::Describe(Inspector& in) const {
  in.Field("homeBaseZone", homeBaseZone);
  in.Field("carriedItem", carriedItem);
  in.Field("theftsSeen", theftsSeen);
}

}  // namespace rr
