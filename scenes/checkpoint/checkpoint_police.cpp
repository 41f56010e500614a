/*
 * Places the police officer in the yard and creates the raid manager that directs him. The officer
 * is put together first, because the manager takes his NavMeshAgent. Tuning comes from the
 * layout's "police" section, with the officer's own values in its "officer" entry.
 */
#include "scenes/checkpoint/checkpoint_police.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/character_rig.h"
#include "game/checkpoint/police_raid_manager.h"
#include "scenes/checkpoint/checkpoint_data.h"
#include "scenes/checkpoint/walker_animator_controller.h"
#include "scenes/checkpoint/walker_pose.h"
#include "scenes/common/rig_look.h"

namespace rr::checkpoint {

using layout::Json;

PoliceRaidManager* BuildPolice(const Json& root, Transform* env, Transform* arrestView) {
  const Json& p = layout::Member(root, "police");
  const Json& o = layout::Member(p, "officer");

  GameObject* officer = GameObject::Create("PoliceOfficer", env);
  officer->layer = LayerMask::NameToLayer("Player");
  officer->transform()->SetPositionAndRotation(PositionOf(o, {-8, 0, 18.5f}), HeadingOf(o, 180));
  auto* agent = officer->AddComponent<NavMeshAgent>();
  agent->speed = layout::Number(o, "speed", 3.2f);
  agent->acceleration = 10;
  agent->angularSpeed = 540;
  agent->radius = 0.35f;
  // The same 1.85 is given to the rig below; change both together so the agent's size matches the
  // visible body.
  agent->height = 1.85f;
  officer->AddComponent<Animator>()->SetRuntimeAnimatorController(WalkerAnimatorController());
  BuildRigLook(*officer, layout::Member(o, "rig"), 1.85f);
  // Added after the animator and the rig, the order PrisonerPrefab keeps too.
  officer->AddComponent<WalkerPose>();

  GameObject* managerObject = GameObject::Create("PoliceRaidManager", env);
  auto* police = managerObject->AddComponent<PoliceRaidManager>();
  police->PoliceManAgent = agent;
  // The catch point is a world position read from the police section, not relative to the manager
  // or the officer.
  police->WorkerCaughtPoint = Marker("WorkerCaughtPoint", managerObject->transform(),
                                     layout::Vec3(p, "catchPoint", {-1.2f, 0, 5.5f}), Quat::identity);
  police->CameraPos = arrestView;
  // Also read from the police section; a raidChance put under "officer" would be ignored.
  police->raidChance = layout::Number(p, "raidChance", 0.3f);
  return police;
}

}  // namespace rr::checkpoint
