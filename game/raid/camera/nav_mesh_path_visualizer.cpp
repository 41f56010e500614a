/*
 * Each physics step fills in whichever references are still empty, switches the line by whether
 * the player has an item, and plans the path afresh while it does. A reference once found is kept,
 * and a lookup that fails is tried again on the next step.
 */
#include "game/raid/camera/nav_mesh_path_visualizer.h"

#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/render/line_renderer.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/hud/vantorra_game_manager.h"
#include "game/raid/player/player_character_controller.h"

namespace rr {

namespace {
constexpr float kWorldUnitsPerRepeat = 2;
}

NavMeshPathVisualizer::NavMeshPathVisualizer() = default;
NavMeshPathVisualizer::~NavMeshPathVisualizer() = default;

void NavMeshPathVisualizer::FixedUpdate() {
  // The player comes first because the base is found through the player's zone.
  if (!playerSteal)
    if (VantorraGameManager* manager = VantorraGameManager::Instance()) playerSteal = manager->CurrentPlayerSteal;
  PlayerCharacterController* player = playerSteal.get();
  if (!baseTarget && player)
    if (HomeBaseZone* base = player->zone.get()) baseTarget = base->BaseTargetPos;

  LineRenderer* line = activeLine.get();
  Transform* destination = baseTarget.get();
  if (!player || !line || !destination) return;

  bool carrying = player->HasItem();
  // Set on both outcomes, so losing the item hides the line on the next step, before the early
  // return.
  line->SetEnabled(carrying);
  if (!carrying) return;
  UpdateNavMeshLine(player->transform()->position(), destination->position());
}

void NavMeshPathVisualizer::UpdateNavMeshLine(const Vector3& start, const Vector3& end) {
  LineRenderer* line = activeLine.get();
  if (!line) return;
  if (!navPath) navPath = std::make_unique<NavMeshPath>();
  if (!NavMesh::CalculatePath(start, end, NavMesh::AllAreas, *navPath)) return;

  const auto& corners = navPath->corners;
  line->SetPositions(corners);
  float total = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) total += Distance(corners[i - 1], corners[i]);
  // Ties the repeat count to the path length, so the pattern keeps its size as the way gets
  // shorter: corners 10 units apart in total give 5 repeats. Fewer than two corners give 0.
  line->textureScale = Vector2(total / kWorldUnitsPerRepeat, 1);
}

void NavMeshPathVisualizer::Describe(Inspector& in) const {
  in.Field("baseTarget", baseTarget);
  in.Field("activeLine", activeLine);
  in.Field("playerSteal", playerSteal);
  in.Field("cornerCount", navPath ? static_cast<int>(navPath->corners.size()) : 0);
}

}  // namespace rr
