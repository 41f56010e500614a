#include "scenes/raid/raid_data.h"

namespace rr {
extern const char* const kRaidLayoutJson;     // generated from data/raid_layout.json
extern const char* const kRotCatalogueJson;  // generated from data/rot_catalogue.json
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

}  // namespace rr::layout
