#include "scenes/raid/laser_gate.h"

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/box_collider.h"
#include "game/raid/bases/laser_barrier_controller.h"
#include "scenes/common/props.h"
#include "scenes/raid/raid_data.h"

namespace rr {

LaserBarrierController* BuildLaserGate(const std::string& name, Transform* base, const Vector3& local, float width,
                                       float height) {
  const layout::Json& cat = layout::RotCatalogueData();
  const float thickness = layout::Number(cat, "gateThickness", 0.3f);
  GameObject* g = GameObject::Create(name, base);
  g->transform()->SetLocalPosition(local);
  auto* obstacle = g->AddComponent<NavMeshObstacle>();
  obstacle->size = {width, height, thickness * 2};
  obstacle->carving = false;

  const Color laserColor = layout::Colour(cat, "laserColor", Color::FromHex(0xFF2A2A));
  GameObject* laser = props::Look("Laser", g->transform(), PrimitiveType::Box, Vec3::zero, {width, height, thickness},
                                  laserColor.WithAlpha(0.6f), laserColor);
  laser->layer = LayerMask::NameToLayer("Default");
  auto* body = laser->AddComponent<BoxCollider>();
  laser->SetActive(false);

  auto* gate = g->AddComponent<LaserBarrierController>();
  gate->laserVisual = laser;
  gate->gateCollider = body;
  gate->navObstacle = obstacle;
  gate->isActive = false;
  return gate;
}

}  // namespace rr
