/*
 * Lays the market strip and sets out one rot for sale per entry of the catalogue's "market"
 * section, all under a single "Market" object. Each rot comes from BuildRot and then gets a
 * navigation agent sized to it, left switched off.
 */
#include "scenes/raid/market.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/raid/items/pickable_object.h"
#include "scenes/common/props.h"
#include "scenes/raid/raid_data.h"
#include "scenes/raid/rot_prefab.h"

namespace rr {

void BuildMarket(Transform& env) {
  const layout::Json& market = layout::Member(layout::RotCatalogueData(), "market");
  GameObject* root = GameObject::Create("Market", &env);
  GameObject* strip = props::Look("MarketStrip", root->transform(), PrimitiveType::Box, Vec3::zero,
                                  layout::Vec3(market, "stripSize", {3, 0.04f, 15}),
                                  layout::Colour(market, "stripColor", Color::FromHex(0xC9B458)));
  strip->transform()->SetPosition(layout::Vec3(market, "stripCenter", {-13, 0.02f, -20}));
  const float speed = layout::Number(market, "agentSpeed", 3);
  const float radius = layout::Number(market, "agentRadius", 0.3f);
  int n = 0;
  for (const layout::Json& e : layout::Member(market, "items")) {
    const RotKind* kind = FindRot(layout::String(e, "rot", ""));
    // An unknown id is skipped before n moves on, so names stay consecutive: with the second of
    // three entries unknown, the others become MarketRot0 and MarketRot1.
    if (!kind) continue;
    PickableObject* item = BuildRot(*kind, "MarketRot" + std::to_string(n++), root->transform(),
                                    layout::Vec3(e, "position", Vec3::zero), ItemAcquisitionType::Buy);
    auto* agent = item->gameObject()->AddComponent<NavMeshAgent>();
    agent->speed = speed;
    agent->radius = radius;
    // Very low rots still get an agent half a metre tall.
    agent->height = std::max(kind->size.y, 0.5f);
    agent->SetEnabled(false);  // walks once bought
  }
}

}  // namespace rr
