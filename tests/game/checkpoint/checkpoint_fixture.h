/*
 * Supplies the scene that checkpoint tests run in. BuildHub creates every manager inside one build
 * scope and connects them through the hub, then ticks once so that their Start runs; MakeWorker
 * depends on places and the spawner made there, so BuildHub must come first. Time moves in frames
 * of a sixtieth of a second, through Tick, Run or TickUntil. Saved preferences, screen size, time
 * scale and the last drawn goods are global, so SetUp and TearDown reset them.
 */
#pragma once
// A checkpoint without its map: the hub with a HUD, keypad, trust meter, camera, sounds,
// scanner, store, officer and cells wired the way the scene wires them, goods templates, and
// workers made to order. A flat baked floor when a test walks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/debug.h"
#include "engine/core/layer_mask.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/checkpoint/camera_controller.h"
#include "game/checkpoint/game_manager.h"
#include "game/checkpoint/main_ui_manager.h"
#include "game/checkpoint/police_raid_manager.h"
#include "game/checkpoint/prison_manager.h"
#include "game/checkpoint/salary_ui_manager.h"
#include "game/checkpoint/scanner_zone.h"
#include "game/checkpoint/sound_manager.h"
#include "game/checkpoint/store_zone.h"
#include "game/checkpoint/trust_meter_manager.h"
#include "game/checkpoint/worker_inventory.h"
#include "game/checkpoint/worker_item.h"
#include "game/checkpoint/worker_spawner.h"
#include "game/foundation/pref_keys.h"

namespace rr::checkpoint::test {

// Goods of a kind: a 0.4 m box standing on the object's origin.
inline Prefab Goods(const std::string& name, ItemType kind) {
  // kind is captured by value because the builder runs later, once for each instance, long after
  // this call has returned.
  return {name, [kind](GameObject& root) {
            root.AddComponent<WorkerItem>()->ItemType = kind;
            GameObject* look = GameObject::Create("Look", root.transform());
            // Half the 0.4 m edge, which puts the bottom of the box at y = 0 of the object.
            look->transform()->SetLocalPosition({0, 0.2f, 0});
            look->transform()->SetLocalScale(Vector3(0.4f));
            look->AddComponent<MeshRenderer>();
          }};
}

inline AnimatorControllerPtr WalkerController() {
  // Built on first use and then shared by the spawner and all workers; it is handed out as a
  // finished object, so tests should not alter it.
  static const AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>("Walker");
    for (const char* name : {"Idle", "Walk", "policeIdle"}) {
      AnimatorState s;
      s.name = name;
      s.loop = true;
      c->AddState(s);
    }
    return AnimatorControllerPtr(c);
  }();
  return controller;
}

// The raw pointers below are views into objects owned by world. They stay null until BuildHub runs
// and must not be used after their object has been destroyed.
class CheckpointTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  World world;
  LogCapture log;
  GameManager* hub = nullptr;
  MainUIManager* hud = nullptr;
  SalaryUIManager* keypad = nullptr;
  TrustMeterManager* trust = nullptr;
  CameraController* cameraMover = nullptr;
  SoundManager* sound = nullptr;
  ScannerZone* scanner = nullptr;
  StoreZone* store = nullptr;
  PoliceRaidManager* police = nullptr;
  WorkerSpawner* spawner = nullptr;
  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
  std::vector<Button*> digits;
  Button* enterKey = nullptr;
  Button* clearKey = nullptr;
  Transform* payPoint = nullptr;
  Transform* storeSpot = nullptr;
  Transform* exitPoint = nullptr;
  Transform* showerPoint = nullptr;

  void SetUp() override {
    PlayerPrefs::DeleteAll();
    // These statics remember the last goods drawn and would let one test influence the draw in the
    // next.
    WorkerInventory::lastLegitItem.clear();
    WorkerInventory::lastStolenItem.clear();
    // A fixed size keeps canvas layout and screen positions independent of the machine.
    Screen::SetSize(1480, 720);
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    Screen::Reset();
    // A test that pauses the game may leave the scale at 0, which would freeze time for those that
    // follow.
    Time::SetTimeScale(1);
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(kFrame);
  }
  // Rounds to the nearest frame: 2 s become 120 ticks.
  void Run(float seconds) { Tick(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Tests the condition before each frame, so a condition that already holds costs no time. The
  // final check covers the last frame, whose effect the loop itself would not see.
  bool TickUntil(const std::function<bool()>& done, float maxSeconds) {
    for (float t = 0; t < maxSeconds; t += kFrame) {
      if (done()) return true;
      world.Tick(kFrame);
    }
    return done();
  }

  static GameObject* Shown(const char* name, Transform* parent = nullptr) { return GameObject::Create(name, parent); }
  // Switched off right after creation, for panels and lights that the managers are expected to
  // turn on.
  static GameObject* Hidden(const char* name, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    g->SetActive(false);
    return g;
  }
  Text* Label(const char* name, Transform* parent) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetSizeDelta({300, 80});
    return rt->gameObject()->AddComponent<Text>();
  }
  Button* MakeButton(const char* name, Transform* parent) {
    RectTransform* rt = RectTransform::Create(name, parent);
    return rt->gameObject()->AddComponent<Button>();
  }
  Transform* Place(const char* name, const Vector3& at) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(at);
    return g->transform();
  }
  static AudioClipPtr Clip(const char* name, float seconds = 0.1f) {
    // The clip is a constant level of 0.1, with as many samples as the duration needs at the
    // engine's frequency; only its name and length matter to tests.
    return AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(seconds * AudioClip::kFrequency), 0.1f));
  }

  // The hub and every manager, as the scene wires them; the first frame runs their Start.
  void BuildHub() {
    {
      // Awake runs when this scope closes. All references between managers are therefore set
      // before any of them wakes, whatever the order of creation below.
      World::BuildScope scope(world);
      GameObject* camObject = GameObject::Create("Main Camera");
      // The tag marks this camera as the main one for code that looks it up instead of holding a
      // reference.
      camObject->tag = Camera::kMainCameraTag;
      camObject->transform()->SetPosition({0, 10, -20});
      camObject->transform()->LookAt(Vec3::zero);
      camera = camObject->AddComponent<Camera>();

      canvas = RectTransform::Create("HUD")->gameObject()->AddComponent<Canvas>();
      Transform* top = canvas->transform();

      GameObject* hubObject = GameObject::Create("GameManager");
      hub = hubObject->AddComponent<GameManager>();
      hub->MainCanvas = canvas;
      hub->CoinTemplate = {"Coin", [](GameObject& root) {
                             root.AddComponent<RectTransform>()->SetSizeDelta({40, 40});
                           }};
      // Two kinds of each sort, so that a draw which avoids the last item always has another to
      // choose.
      hub->LegitWorkerItems = {Goods("Crate", ItemType::Legit), Goods("Box", ItemType::Legit)};
      hub->StolenWorkerItems = {Goods("Bag", ItemType::Stolen), Goods("Case", ItemType::Stolen)};

      sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
      sound->MobileBtnClickSound = Clip("Keypad");
      sound->ButtonClickSound = Clip("Click");
      sound->CashSound = Clip("Cash");
      sound->SirenSound = Clip("Siren", 0.5f);

      cameraMover = GameObject::Create("CameraController")->AddComponent<CameraController>();
      cameraMover->mainCamera = camObject->transform();

      GameObject* hudObject = GameObject::Create("MainUIManager", top);
      Transform* play = Shown("GamePlayPanel", top)->transform();
      hud = hudObject->AddComponent<MainUIManager>();
      hud->GamePlayPanel = play->gameObject();
      hud->letPassButton = MakeButton("letPassButton", play);
      hud->ShowerButton = MakeButton("ShowerButton", play);
      hud->policeButton = MakeButton("policeButton", play);
      // Pairs each panel field with an object name and fills it with a hidden panel. The first
      // element names std::pair so that the list's type can be deduced; the others convert to it.
      // A new panel field needs an entry here or it stays null.
      for (auto [field, name] : {std::pair{&hud->LowCashPanel, "LowCashPanel"}, {&hud->EnterSalaryPanel, "EnterSalaryPanel"},
                                 {&hud->SuspiciousActivityPanel, "SuspiciousActivityPanel"},
                                 {&hud->EmptyHandedPanel, "EmptyHandedPanel"},
                                 {&hud->MaxSalaryWarningPanel, "MaxSalaryWarningPanel"}, {&hud->PausePanel, "PausePanel"},
                                 {&hud->CompletePanel, "CompletePanel"}, {&hud->LoadingPanel, "LoadingPanel"}})
        *field = Hidden(name, top);
      // Needs CompletePanel, which the loop above has just filled.
      hud->CompleteCoinsTxt = Label("CompleteCoinsTxt", hud->CompletePanel->transform());

      keypad = GameObject::Create("SalaryUIManager", top)->AddComponent<SalaryUIManager>();
      keypad->TotalCashTxt = Label("TotalCashTxt", play);
      keypad->PriceTxt = Label("PriceTxt", play);
      keypad->SalaryTxt = Label("SalaryTxt", play);
      keypad->salaryText = Label("salaryText", play);
      keypad->bonusText = Label("bonusText", play);
      keypad->finalSalaryText = Label("finalSalaryText", play);
      // Keys are added in order, so the index in numberButtons and in digits equals the digit on
      // the key.
      for (int i = 0; i < 10; ++i) {
        digits.push_back(MakeButton(("Key" + std::to_string(i)).c_str(), play));
        keypad->numberButtons.push_back(digits.back());
      }
      enterKey = MakeButton("EnterKey", play);
      clearKey = MakeButton("ClearKey", play);
      keypad->calculateButton = enterKey;
      keypad->clearButton = clearKey;
      keypad->CameraPos = Place("SalaryView", {0, 3, -4});

      GameObject* trustObject = GameObject::Create("TrustMeterManager", top);
      trust = trustObject->AddComponent<TrustMeterManager>();
      // MakeButton is used here just for its RectTransform object; the slider is what the trust
      // meter reads.
      trust->trustSlider = MakeButton("TrustSlider", play)->gameObject()->AddComponent<Slider>();

      GameObject* scannerObject = GameObject::Create("ScannerZone");
      scanner = scannerObject->AddComponent<ScannerZone>();
      scanner->redLight = Hidden("RedLight", scannerObject->transform());
      scanner->greenLight = Hidden("GreenLight", scannerObject->transform());
      scanner->resultText = Label("ScannerResult", play);

      GameObject* storeObject = GameObject::Create("StoreZone");
      storeObject->transform()->SetPosition({-5, 0, 0});
      store = storeObject->AddComponent<StoreZone>();
      store->StoreKeeper = Place("StoreKeeper", {-6, 1, 0});
      // The two shelves stand apart along z, at 2 and -2, so goods laid on one can be told from
      // goods on the other by position.
      store->ShelfArea1 = Shelf("Shelf1", {-7, 1, 2});
      store->ShelfArea2 = Shelf("Shelf2", {-7, 1, -2});

      police = GameObject::Create("PoliceRaidManager")->AddComponent<PoliceRaidManager>();
      police->WorkerCaughtPoint = Place("WorkerCaughtPoint", {0, 0, 4});
      police->CameraPos = Place("PoliceView", {0, 4, -2});

      spawner = GameObject::Create("WorkerSpawner")->AddComponent<WorkerSpawner>();
      spawner->spawnPoint = Place("SpawnPoint", {0, 0, -10});
      // The stops lie on a route from the spawn point at z = -10 past the store spot to the pay
      // point at z = 5 and the exit at z = 15, with the shower off to the side.
      storeSpot = Place("StoreSpot", {-4, 0, 0});
      payPoint = Place("PayPoint", {0, 0, 5});
      exitPoint = Place("ExitPoint", {0, 0, 15});
      showerPoint = Place("ShowerPoint", {8, 0, 5});
      spawner->storeZone = storeSpot;
      spawner->PayDestination = payPoint;
      spawner->exitDestination = exitPoint;
      spawner->ShowerDestination = showerPoint;
      spawner->controller = WalkerController();

      // The hub gets its references last, when every manager exists.
      hub->uiManager = hud;
      hub->salaryUIManager = keypad;
      hub->trustMeterManager = trust;
      hub->cameraController = cameraMover;
      hub->ScannerZone = scanner;
      hub->StoreZone = store;
      hub->policeRaidManager = police;
      hub->workerSpawner = spawner;
    }
    // The first frame runs every Start, so a test begins with managers that are ready.
    Tick();
  }

  BoxCollider* Shelf(const char* name, const Vector3& center) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(center);
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize({2, 0.5f, 1});
    // As a trigger, the shelf marks an area without blocking workers or goods.
    box->SetIsTrigger(true);
    return box;
  }

  // A worker carrying goods of carried (None: empty-handed) and hiding hidden (None: nothing),
  // given its places. A walking worker has an agent and runs: its first frame draws goods,
  // which are then swapped for the asked ones and the walk order given again. Otherwise its
  // component stays disabled and the test drives it by hand.
  WorkerInventory* MakeWorker(ItemType carried, ItemType hidden = ItemType::None, bool walk = false,
                              const Vector3& at = {0, 0, -10}) {
    WorkerInventory* worker = nullptr;
    {
      World::BuildScope scope(world);
      GameObject* g = GameObject::Create("Worker");
      g->tag = "Worker";
      g->transform()->SetPosition(at);
      auto* body = g->AddComponent<CapsuleCollider>();
      body->SetHeight(1.8f);
      body->SetRadius(0.3f);
      // Half the height of 1.8, so the capsule's foot is at the worker's origin on the ground.
      body->SetCenter({0, 0.9f, 0});
      // Kinematic, so the agent or the test moves the worker and physics forces do not.
      g->AddComponent<Rigidbody>()->SetIsKinematic(true);
      g->AddComponent<Animator>()->SetRuntimeAnimatorController(WalkerController());
      if (walk) g->AddComponent<NavMeshAgent>()->speed = 4;
      worker = g->AddComponent<WorkerInventory>();
      // Decided while the scope is open, so a hand-driven worker never runs its own start and
      // draws no goods.
      worker->SetEnabled(walk);
      Transform* hand = GameObject::Create("HandSlot", g->transform())->transform();
      // Chest height and slightly in front of the body; carried goods become children of this
      // slot.
      hand->SetLocalPosition({0, 1.1f, 0.4f});
      worker->handSlot = hand;
      if (hidden != ItemType::None) {
        GameObject* item = GameObject::Create("Hidden", g->transform());
        auto* w = item->AddComponent<WorkerItem>();
        w->ItemType = hidden;
        worker->hiddenItem = w;
      }
      worker->spawner = spawner;
      worker->SetPlaces(worker);
    }
    // This frame makes the walking worker draw goods and take its first order, both of which are
    // replaced below.
    if (walk) Tick();
    if (WorkerItem* drawn = worker->carriedItem.get()) {
      world.Destroy(drawn->gameObject());
      // The reference is cleared together with the object, so an empty-handed worker really reads
      // as carrying nothing.
      worker->carriedItem.reset();
    }
    if (carried != ItemType::None) {
      GameObject* goods = Instantiate(Goods("Goods", carried), worker->handSlot.get());
      worker->carriedItem = goods->GetComponent<WorkerItem>();
    }
    // The first order matched the drawn goods, which may differ from the asked ones. A worker with
    // goods goes to the store first; an empty-handed one goes straight to the pay point.
    if (walk) worker->MovetoTarget(carried != ItemType::None ? storeSpot : payPoint, "Walk");
    return worker;
  }
  Collider& BodyOf(WorkerInventory* worker) { return *worker->GetComponent<Collider>(); }

  // Ground under the whole route, baked.
  void BakeFloor() {
    // Centred at -0.5 with a height of 1, so the walking surface is at y = 0. It reaches 30 m each
    // way, and the farthest stop is 15 m out.
    GameObject* g = GameObject::Create("Floor");
    g->layer = LayerMask::NameToLayer("Ground");
    g->transform()->SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
    NavMeshBuildSettings s;
    // The same radius as the worker's capsule, so baked paths keep its body clear of edges.
    s.agentRadius = 0.3f;
    s.tileSize = 32;
    ASSERT_TRUE(NavMesh::Bake(s));
  }

  // Reads the saved value and not a manager's copy; with nothing saved yet the answer is 0.
  int FactoryCash() const { return PlayerPrefs::GetInt(PrefKeys::FactoryCoin, 0); }
  // Counts by the start of the name, so instances with something added after the template's name
  // are included. rfind with position 0 can match only at the beginning.
  int CountObjects(const std::string& prefix) const {
    int n = 0;
    for (const auto& g : world.objects())
      if (g->name.rfind(prefix, 0) == 0) ++n;
    return n;
  }
};

}  // namespace rr::checkpoint::test
