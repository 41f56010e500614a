/*
 * Builds the prison block as a row of cells along z, opening towards +x, and the prefab of the
 * prisoner. BuildPrison reads one shared Block of measurements, calls Cell for each usable z in
 * the layout, then closes the row with an end wall and a sign. Each cell builds only its low-z
 * side wall and leans on its neighbour, or the end wall, for the other. The returned managers hold
 * the door, the points and the floor of their cells.
 */
#include "scenes/checkpoint/checkpoint_prison.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/render/character_rig.h"
#include "game/checkpoint/prison_manager.h"
#include "game/checkpoint/prisoner_ai.h"
#include "scenes/checkpoint/checkpoint_data.h"
#include "scenes/checkpoint/checkpoint_yard.h"
#include "scenes/checkpoint/walker_animator_controller.h"
#include "scenes/checkpoint/walker_pose.h"
#include "scenes/common/props.h"
#include "scenes/common/rig_look.h"

namespace rr::checkpoint {

using layout::Json;

namespace {

int Layer(const char* name) { return LayerMask::NameToLayer(name); }

// Front and back are x positions with front the larger, as depth is front minus back: -11 and
// -15.6 give 4.6. Door and width are measured along z.
struct Block {
  float front, back, height, door, width;
  Color wall, floor, bars;
};

// The bars of a door, hinged at the door object's origin and reaching width along its +z.
void Bars(Transform* door, float width, float height, Color color) {
  props::Look("Frame", door, PrimitiveType::Box, {0, height - 0.05f, width * 0.5f}, {0.08f, 0.1f, width}, color);
  props::Look("Rail", door, PrimitiveType::Box, {0, 0.1f, width * 0.5f}, {0.08f, 0.1f, width}, color);
  // Five bars, evenly spread from 5% to 95% of the width: on a 1.2 door at 0.06, 0.33, 0.6, 0.87
  // and 1.14.
  for (int i = 0; i <= 4; ++i)
    props::Look("Bar", door, PrimitiveType::Box, {0, height * 0.5f, width * (0.05f + 0.225f * i)}, {0.06f, height, 0.06f},
                color);
}

// Centres must lie one cell width apart for the side walls to meet, since a cell has no wall of
// its own at z + halfWidth.
PrisonManager* Cell(int index, float z, const Block& b, Transform* env) {
  const std::string name = "Cell" + std::to_string(index + 1);
  const int solid = Layer("Default");
  const float halfWidth = b.width * 0.5f;
  const float depth = b.front - b.back;
  const float midX = (b.front + b.back) * 0.5f;

  props::SolidBox(name + "Back", env, {b.back, b.height * 0.5f, z}, Quat::identity, {0.25f, b.height, b.width}, b.wall, solid);
  props::SolidBox(name + "Side", env, {midX, b.height * 0.5f, z - halfWidth}, Quat::identity, {depth, b.height, 0.25f}, b.wall,
                  solid);
  // The front is two piers with the doorway between them. Width 4 and door 1.2 give piers of 1.4
  // centred 1.3 from the middle, each covering 0.6 to 2.0.
  const float pier = halfWidth - b.door * 0.5f;
  for (float side : {-1.0f, 1.0f})
    props::SolidBox(name + "Front", env, {b.front, b.height * 0.5f, z + side * (b.door * 0.5f + pier * 0.5f)},
                    Quat::identity, {0.25f, b.height, pier}, b.wall, solid);
  props::Look(name + "FloorLook", env, PrimitiveType::Box, {midX, 0.03f, z}, {depth - 0.2f, 0.02f, b.width - 0.2f}, b.floor);

  // The cell's own volume at the door; a worker in it swings the door.
  GameObject* cellObject = GameObject::Create(name, env);
  // Keeps the volume from catching raycasts aimed at what is inside or behind it.
  cellObject->layer = Layer("Ignore Raycast");
  cellObject->transform()->SetPosition({b.front, 0, z});
  auto* volume = cellObject->AddComponent<BoxCollider>();
  volume->SetCenter({0, 1, 0});
  // Reaches 1.2 in front of and behind the front wall. With the centre raised by 1, the height of
  // 2 runs from the ground up.
  volume->SetSize({2.4f, 2, b.door + 0.8f});  // wide enough that a worker heading for the hinge walks in
  volume->SetIsTrigger(true);
  auto* cell = cellObject->AddComponent<PrisonManager>();

  // The hinge is turned so the door closes the opening at its closed angle and swings out.
  Transform* hinge = Marker("DoorHinge", cellObject->transform(), {b.front + 0.05f, 0, z - b.door * 0.5f},
                            Euler(0, -PrisonManager::ClosedYaw, 0));
  // The door hangs under the hinge so that its local yaw is the swing. At ClosedYaw it cancels the
  // hinge's turn and the bars run along world +z, from z - 0.6 to z + 0.6 for a 1.2 door.
  GameObject* door = GameObject::Create("PrisonDoor", hinge);
  Bars(door->transform(), b.door, b.height - 0.1f, b.bars);
  cell->PrisonDoor = door->transform();

  cell->PrisonPoint = Marker("PrisonPoint", cellObject->transform(), {midX - 0.4f, 0, z}, Quat::identity);
  // The guard post faces away from the cell and stands 2.6 out, beyond the 1.2 reach of the door
  // volume.
  cell->PrisonGaurdPoint = Marker("PrisonGaurdPoint", cellObject->transform(), {b.front + 2.6f, 0, z}, Euler(0, 90, 0));

  GameObject* floor = GameObject::Create("Floor", cellObject->transform());
  floor->layer = Layer("Ignore Raycast");
  floor->transform()->SetPosition({midX, 0.1f, z});
  auto* floorBox = floor->AddComponent<BoxCollider>();
  floorBox->SetSize({depth - 0.4f, 0.8f, b.width - 0.4f});
  // A trigger, so it marks out the roaming area without blocking anyone.
  floorBox->SetIsTrigger(true);
  cell->FloorCollider = floorBox;
  return cell;
}

}  // namespace

std::vector<PrisonManager*> BuildPrison(const Json& root, Transform* env) {
  const Json& p = layout::Member(root, "prison");
  const Block b{layout::Number(p, "front", -11),
                layout::Number(p, "back", -15.6f),
                layout::Number(p, "height", 2.4f),
                layout::Number(p, "door", 1.2f),
                layout::Number(p, "cellWidth", 4),
                layout::Colour(p, "wallColor", Color::FromHex(0x5A5F66)),
                layout::Colour(p, "floorColor", Color::FromHex(0x8C8F94)),
                layout::Colour(p, "doorColor", Color::FromHex(0x2B2D31))};
  std::vector<PrisonManager*> cells;
  // Start values beyond any real place, so the first cell replaces both. Taking the extremes lets
  // the layout list cells in any order.
  float north = -1e9f, south = 1e9f;
  int i = 0;
  for (const Json& z : layout::Member(p, "cells")) {
    const std::optional<float> place = layout::NumberValue(z, -layout::kMaxDistance, layout::kMaxDistance);
    // An entry that is not a number within range is skipped before i advances, so the names stay
    // consecutive: 2, "x", 6 gives Cell1 and Cell2.
    if (!place) continue;
    const float at = *place;
    cells.push_back(Cell(i++, at, b, env));
    north = std::max(north, at + b.width * 0.5f);
    south = std::min(south, at - b.width * 0.5f);
  }
  // Without a cell, north would still be -1e9 and the end wall would be placed there.
  if (cells.empty()) return cells;
  const float midX = (b.front + b.back) * 0.5f;
  props::SolidBox("PrisonEnd", env, {midX, b.height * 0.5f, north}, Quat::identity, {b.front - b.back, b.height, 0.25f}, b.wall,
                  Layer("Default"));
  Sign("PrisonSign", env, {midX, b.height + 0.6f, south - 0.3f}, layout::String(p, "label", ""), 3.5f);
  return cells;
}

Prefab PrisonerPrefab(const Json& root) {
  const Json& p = layout::Member(root, "prison");
  // Copied, not referenced, because the prefab's builder carries it along and reads the rig and
  // the speed at each spawn.
  const Json look = layout::Member(p, "prisoner");
  const float margin = layout::Number(p, "floorMargin", 0.6f);
  return {"Prisoner", [look, margin](GameObject& g) {
            g.layer = LayerMask::NameToLayer("Worker");
            g.AddComponent<Animator>();  // its controller comes from the spawner when jailed
            BuildRigLook(g, look, 1.8f);
            auto* agent = g.AddComponent<NavMeshAgent>();
            agent->speed = layout::Number(look, "speed", 1.1f);
            agent->radius = 0.3f;
            agent->angularSpeed = 360;
            // The margin comes from the prison section, not from the "prisoner" entry.
            g.AddComponent<PrisonerAI>()->floorMargin = margin;
            g.AddComponent<WalkerPose>();
          }};
}

}  // namespace rr::checkpoint
