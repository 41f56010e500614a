/*
 * Assembles the checkpoint level from the layout data, with no game logic of its own. Services,
 * sky and camera come first, then the yard and its stations, the screen interface, the route
 * markers, the worker spawner and finally the navigation baker. The builders hand back pointers
 * that later steps need: the camera's views go to the police and the keypad, and parts of the
 * interface go to the keypad, the trust meter and the hand scanner. The hub component ties the
 * finished pieces together near the end.
 */
#include "scenes/checkpoint/checkpoint_scene.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "scenes/common/sky_json.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "game/checkpoint/camera_controller.h"
#include "game/checkpoint/game_manager.h"
#include "game/checkpoint/handheld_scanner.h"
#include "game/checkpoint/main_ui_manager.h"
#include "game/checkpoint/police_raid_manager.h"
#include "game/checkpoint/prison_manager.h"
#include "game/checkpoint/salary_ui_manager.h"
#include "game/checkpoint/scanner_zone.h"
#include "game/checkpoint/store_zone.h"
#include "game/checkpoint/trust_meter_manager.h"
#include "game/checkpoint/worker_spawner.h"
#include "scenes/checkpoint/checkpoint_camera.h"
#include "scenes/checkpoint/checkpoint_data.h"
#include "scenes/checkpoint/checkpoint_goods.h"
#include "scenes/checkpoint/checkpoint_hud.h"
#include "scenes/checkpoint/checkpoint_keypad.h"
#include "scenes/checkpoint/checkpoint_police.h"
#include "scenes/checkpoint/checkpoint_prison.h"
#include "scenes/checkpoint/checkpoint_scanner.h"
#include "scenes/checkpoint/checkpoint_services.h"
#include "scenes/checkpoint/checkpoint_store.h"
#include "scenes/checkpoint/checkpoint_workers.h"
#include "scenes/checkpoint/checkpoint_yard.h"
#include "scenes/common/scene_nav_mesh_baker.h"

namespace rr {

using layout::Json;
using namespace checkpoint;

namespace {

void BuildSkyAndSun(const Json& root) {
  const Json& j = layout::Member(root, "sky");
  // Held by reference so that ReadSky fills the live render settings; a copy would leave the
  // scene's sky unchanged.
  SkyboxMaterial& m = RenderSettings::Current().skybox;
  m.name = "CheckpointSky";
  layout::ReadSky(j, m);

  GameObject* sun = GameObject::Create("Directional Light");
  sun->transform()->SetRotation(Euler(50, -30, 0));
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->intensity = 1.1f;
  RenderSettings::Current().sun = light;
}

// With the fallback figures one thief costs 10 points and one catch returns 5, so a single loss
// takes two catches to win back.
TrustMeterManager* BuildTrust(const Json& root, Slider* meter) {
  const Json& t = layout::Member(root, "trust");
  auto* trust = GameObject::Create("TrustMeterManager")->AddComponent<TrustMeterManager>();
  trust->trustSlider = meter;
  trust->maxTrust = layout::Int(t, "maxTrust", 100, 1, 1000000);
  trust->trustLossPerThief = layout::Int(t, "lossPerThief", 10, 0, 1000000);
  trust->trustGainPerCatch = layout::Int(t, "gainPerCatch", 5, 0, 1000000);
  return trust;
}

void BuildHandScanner(const Json& root, GameObject* scannerUI) {
  GameObject* g = GameObject::Create("HandheldScanner");
  auto* hand = g->AddComponent<HandheldScanner>();
  // The component's own scanRange is passed as the fallback, so a layout without the entry keeps
  // the default of the class.
  hand->scanRange = layout::Number(layout::Member(root, "handScanner"), "scanRange", hand->scanRange);
  hand->scannerUI = scannerUI;
  auto* beep = g->AddComponent<AudioSource>();
  beep->playOnAwake = false;
  beep->spatialBlend = 0;
  beep->clip = SynthesizedClip(layout::Member(layout::Member(root, "sounds"), "scan"), "ScanBeep");
  hand->scanSound = beep;
}

}  // namespace

// The order of calls follows the values passed along; moving a builder up is possible only if what
// it takes already exists.
void BuildCheckpointScene() {
  const Json& root = CheckpointLayout();
  SoundManager* sound = BuildCheckpointServices(root);
  (void)sound;
  BuildSkyAndSun(root);
  CheckpointCamera camera = BuildCheckpointCamera(root);

  GameObject* hubObject = GameObject::Create("GameManager");
  // Created early, but this function leaves its fields unset until the stations, interface and
  // spawner have been built.
  auto* hub = hubObject->AddComponent<GameManager>();

  GameObject* env = GameObject::Create("Env");
  Transform* e = env->transform();
  BuildYard(root, e);
  Store store = BuildStore(root, e);
  ScannerZone* scanner = BuildScanner(root, e);
  std::vector<PrisonManager*> cells = BuildPrison(root, e);
  PoliceRaidManager* police = BuildPolice(root, e, camera.arrestView);

  CheckpointHud hud = BuildCheckpointHud(root);
  SalaryUIManager* keypad = BuildKeypad(root, hud.play, hud.factoryCash, hud.lowCashText, camera.salaryView);
  TrustMeterManager* trust = BuildTrust(root, hud.trust);
  BuildHandScanner(root, hud.scannerUI);

  GameObject* places = GameObject::Create("Route");
  Transform* r = places->transform();
  const Json& spawn = layout::Member(root, "spawn");
  const Json& pay = layout::Member(root, "payPoint");
  // Five of the six stops get a marker under Route; the store stop reuses the spot that BuildStore
  // placed beside the counter.
  WorkerRoute route;
  route.spawn = Marker("SpawnPoint", r, PositionOf(spawn, {0, 0, -30}), HeadingOf(spawn));
  route.store = store.spot;
  // This stop has no entry of its own: it is read from the scanner's center, so the two move
  // together in the layout.
  route.scanner = Marker("ScannerPoint", r, layout::Vec3(layout::Member(root, "scanner"), "center", {0, 0, -3}), Quat::identity);
  route.pay = Marker("PayDestination", r, PositionOf(pay, {0, 0, 4}), HeadingOf(pay));
  route.exit = Marker("ExitDestination", r, layout::Vec3(root, "exit", {0, 0, 28}), Quat::identity);
  route.shower = Marker("ShowerDestination", r, layout::Vec3(layout::Member(root, "shower"), "destination", {14.5f, 0, 9}),
                        Quat::identity);
  // The route has to be complete here, because the spawner copies its six pointers at once.
  WorkerSpawner* spawner = BuildWorkerSpawner(root, route, PrisonerPrefab(root));

  hub->workerSpawner = spawner;
  hub->uiManager = hud.ui;
  hub->policeRaidManager = police;
  hub->salaryUIManager = keypad;
  hub->ScannerZone = scanner;
  hub->StoreZone = store.zone;
  hub->trustMeterManager = trust;
  hub->cameraController = camera.controller;
  for (PrisonManager* cell : cells) hub->prisonManager.push_back(cell);
  // The goods come from a second data document, not from root; the item type passed along tells
  // the two catalogues apart.
  const Json& goods = CheckpointGoods();
  hub->LegitWorkerItems = GoodsCatalogue(layout::Member(goods, "legit"), ItemType::Legit);
  hub->StolenWorkerItems = GoodsCatalogue(layout::Member(goods, "stolen"), ItemType::Stolen);
  hub->CoinTemplate = hud.coin;
  hub->MainCanvas = hud.canvas;

  // Last, so every collider is in the world when the mesh is baked.
  const Json& w = layout::Member(root, "worker");
  auto* nav = GameObject::Create("NavMesh")->AddComponent<SceneNavMeshBaker>();
  // Radius and height come from the same worker entry, with the same fallbacks of 0.3 and 1.8, as
  // the agents in BuildWorkerSpawner. Change them in both places, or the mesh no longer fits the
  // bodies that walk on it.
  nav->settings.agentRadius = layout::Number(w, "radius", 0.3f);
  nav->settings.agentHeight = layout::Number(w, "height", 1.8f);
  // The yard's ground slab is on the Ground layer, while its walls, posts and booth base are on
  // Default. The store's trigger volumes sit on Ignore Raycast and so appear in neither mask.
  nav->settings.walkableLayers = LayerMask::GetMask({"Ground"});
  nav->settings.obstacleLayers = LayerMask::GetMask({"Default"});
}

}  // namespace rr
