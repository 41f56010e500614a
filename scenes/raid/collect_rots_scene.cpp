/*
 * Assembles the raid scene from the layout data in one pass: services and sun, map and player
 * base, characters, HUD and camera, then the economy and the world around it, and finally the
 * navigation baker. The VantorraGameManager collects what the parts share, such as the players,
 * skyboxes and orbit camera. The order matters because later builders take objects made by earlier
 * ones: the characters need the base, the base rotation needs the enemy bases, and the intro needs
 * the HUD.
 */
#include "scenes/raid/collect_rots_scene.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/camera/camera_orbit_controller.h"
#include "game/raid/camera/nav_mesh_path_visualizer.h"
#include "game/raid/hud/ui_manager.h"
#include "game/raid/hud/vantorra_game_manager.h"
#include "game/raid/player/player_character_controller.h"
#include "scenes/common/scene_nav_mesh_baker.h"
#include "scenes/raid/base_rotation.h"
#include "scenes/raid/coin_effect.h"
#include "scenes/raid/enemy_base.h"
#include "scenes/raid/intro_dialogue.h"
#include "scenes/raid/lock_pads.h"
#include "scenes/raid/market.h"
#include "scenes/raid/player_base.h"
#include "scenes/raid/raid_camera.h"
#include "scenes/raid/raid_character.h"
#include "scenes/raid/raid_data.h"
#include "scenes/raid/raid_hud.h"
#include "scenes/raid/raid_map.h"
#include "scenes/raid/raid_services.h"
#include "scenes/raid/raid_sky.h"
#include "scenes/raid/reward_rots.h"
#include "scenes/raid/saucer_parade.h"
#include "scenes/raid/surprise_popup.h"
#include "scenes/raid/unlock_pads.h"

namespace rr {

using layout::Json;

namespace {

// The economy: the player's base fitted out for its owner, the enemy bases, the rots on open
// ground, the market and the coin effect. Before the navigation mesh is baked.
std::vector<HomeBaseZone*> BuildRaidEconomy(HomeBaseZone& playerBase, PlayerCharacterController& player,
                                            const RaidHud& hud, Transform& env) {
  FitPlayerBase(playerBase, player);
  std::vector<HomeBaseZone*> enemyBases;
  // The list keeps the order of the catalogue entries and is passed on to the base rotation.
  for (const Json& entry : layout::Member(layout::RotCatalogueData(), "enemyBases"))
    enemyBases.push_back(BuildEnemyBase(entry, env));
  BuildRewardRots(env);
  BuildMarket(env);
  BuildCoinEffect(hud);
  return enemyBases;
}

// The world around the economy: the base rotation, the lock and unlock pads, the saucer's
// parade, and the intro and the surprise popup on the HUD, with the pause and loading panels
// kept over them.
void BuildRaidWorld(HomeBaseZone& playerBase, const std::vector<HomeBaseZone*>& enemyBases, VantorraGameManager& manager,
                    const RaidHud& hud, Transform& env) {
  BuildBaseRotation(playerBase, enemyBases, hud);
  BuildLockPads(playerBase, env);
  BuildUnlockPads(env, manager.Players);
  BuildSaucerParade(env);
  const Json& players = layout::Member(layout::RaidLayout(), "players");
  // The intro draws the first character's portrait. With no usable entry it gets an empty object,
  // and the portrait falls back on its default colours.
  BuildIntroDialogue(hud, players.is_array() && !players.empty() ? players[0] : Json::object());
  BuildSurprisePopup(hud);
  // Has to follow the intro and the popup, as a sibling added later would be drawn on top.
  // LoadingPanel is moved second, so it ends up above PausePanel.
  for (GameObject* top : {hud.ui->PausePanel.get(), hud.ui->LoadingPanel.get()})
    if (top) top->transform()->SetAsLastSibling();
}

}  // namespace

void BuildCollectRotsScene() {
  const Json& root = layout::RaidLayout();

  BuildRaidServices(root);
  BuildSun();

  GameObject* managerObject = GameObject::Create("VantorraGameManager");
  auto* manager = managerObject->AddComponent<VantorraGameManager>();

  GameObject* env = GameObject::Create("Env");
  BuildRaidMap(root, env->transform());
  HomeBaseZone* base = BuildPlayerBase(root, env->transform());

  GameObject* players = GameObject::Create("Players");
  const Json& tuning = layout::Member(root, "player");
  const Bounds ground = GroundBox(root);
  for (const Json& entry : layout::Member(root, "players")) {
    PlayerCharacterController* character = BuildRaidCharacter(entry, tuning, ground, players->transform(), base);
    // Players keeps the layout's order, and index 0 has a special role below: it owns the base,
    // starts enabled and is the one the economy is built for.
    manager->Players.push_back(character->gameObject());
  }
  if (!manager->Players.empty()) base->ownerBehaviour = manager->Players[0]->GetComponent<PlayerCharacterController>();
  // Only the current character listens to the stick; the others wait for their unlock.
  for (std::size_t i = 1; i < manager->Players.size(); ++i) {
    GameObject* waiting = manager->Players[i].get();
    // Components are disabled, not the whole object, so the waiting character still stands in the
    // scene.
    waiting->GetComponent<PlayerCharacterController>()->SetEnabled(false);
    waiting->GetComponent<NavMeshPathVisualizer>()->SetEnabled(false);
  }

  for (const Json& sky : layout::Member(root, "skyboxes")) manager->skyboxes.push_back(SkyPreset(sky));
  manager->Env = env;

  RaidHud hud = BuildRaidHud(root, *manager);
  BuildRaidCamera(root, hud);
  manager->OrbitCamera = hud.orbit;
  // The economy needs a player to fit the base out for; with an empty list Players[0] would be out
  // of range, so both steps are skipped.
  if (!manager->Players.empty()) {
    const std::vector<HomeBaseZone*> enemyBases =
        BuildRaidEconomy(*base, *manager->Players[0]->GetComponent<PlayerCharacterController>(), hud, *env->transform());
    BuildRaidWorld(*base, enemyBases, *manager, hud, *env->transform());
  }

  auto* nav = GameObject::Create("NavMesh")->AddComponent<SceneNavMeshBaker>();
  // The agent takes its size from the same tuning the characters are built with, so paths fit
  // their capsules. Changing one without the other would lead them through gaps they can't pass,
  // or keep them out of ones they can.
  nav->settings.agentRadius = layout::CapsuleRadius(tuning);
  nav->settings.agentHeight = layout::CapsuleHeight(tuning);
  // Walkable surfaces and obstacles are told apart by layer alone, so new map pieces must be put
  // on the right one.
  nav->settings.walkableLayers = LayerMask::GetMask({"Ground"});
  nav->settings.obstacleLayers = LayerMask::GetMask({"Default"});
}

}  // namespace rr
