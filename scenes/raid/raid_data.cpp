#include "scenes/raid/raid_data.h"

namespace rr {
extern const char* const kRaidLayoutJson;     // generated from data/raid_layout.json
extern const char* const kRotCatalogueJson;  // generated from data/rot_catalogue.json
extern const char* const kRaidWorldJson;     // generated from data/raid_world.json
}  // namespace rr

namespace rr::layout {

const Json& RaidLayout() {
  static const Json layout = Parse(kRaidLayoutJson, "data/raid_layout.json");
  return layout;
}

const Json& RotCatalogueData() {
  static const Json catalogue = Parse(kRotCatalogueJson, "data/rot_catalogue.json");
  return catalogue;
}

const Json& RaidWorld() {
  static const Json world = Parse(kRaidWorldJson, "data/raid_world.json");
  return world;
}

}  // namespace rr::layout
