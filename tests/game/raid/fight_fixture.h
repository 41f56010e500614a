#pragma once
// Small raid fights: flat baked ground, the HUD playing, a player character on the "Player"
// layer with a character controller, and real guards with agent, capsule body, animated model,
// weapon and carry point. Bases, slots and items come from the economy fixture.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/layer_mask.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/raid/bases/base_cycle_manager.h"
#include "game/raid/combat/attack_collision_controller.h"
#include "game/raid/combat/nearest_enemy_detector.h"
#include "game/raid/combat/weapon_manager.h"
#include "game/raid/guards/animation_event_relay.h"
#include "game/raid/guards/base_guard_controller.h"
#include "tests/game/raid/economy_fixture.h"
#include "tests/game/raid/raid_test_support.h"

namespace rr::testing {

// The character contract with a swing of 0.8 s whose blow lands at 0.45, a hit, lying down and
// getting up, and the upper-body layer with the gun's "Fire".
inline AnimatorControllerPtr FightAnimator() {
  static const AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>("FightCharacter");
    for (const char* f : {"MoveSide", "MoveForward", "MovementSpeed", "AttackType", "HitType"}) c->AddFloat(f);
    c->AddBool("isGrounded", true);
    c->AddBool("HandUp");
    for (const char* t : {"DoAttack", "DoHit", "StandUp"}) c->AddTrigger(t);
    auto state = [](const char* name, float length, bool loop) {
      AnimatorState s;
      s.name = name;
      s.length = length;
      s.loop = loop;
      return s;
    };
    c->AddState(state("Locomotion", 1, true));
    AnimatorState swing = state("AttackBlend", 0.8f, false);
    swing.events = {{0.45f, "PerformAttack"}};
    c->AddState(swing);
    c->AddState(state("Hit", 0.3f, false));
    AnimatorStateTransition toSwing;
    toSwing.destination = "AttackBlend";
    toSwing.conditions = {{AnimatorConditionMode::If, "DoAttack", 0}};
    c->AddAnyStateTransition(toSwing);
    AnimatorStateTransition toHit;
    toHit.destination = "Hit";
    toHit.conditions = {{AnimatorConditionMode::If, "DoHit", 0}};
    c->AddAnyStateTransition(toHit);
    AnimatorStateTransition back;
    back.destination = "Locomotion";
    back.hasExitTime = true;
    c->AddTransition("AttackBlend", back);
    c->AddTransition("Hit", back);
    int upper = c->AddLayer("UpperBody", 0);
    c->AddState(state("Empty", 1, true), upper);
    c->AddState(state("Fire", 0.3f, false), upper);
    return AnimatorControllerPtr(c);
  }();
  return controller;
}

class FightFixture : public EconomyFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    EconomyFixture::SetUp();
    World::BuildScope scope(world);
    test::MakeGround(0, {80, 1, 80});
  }

  // Bakes the ground and anything built on the "Ground" layer so far (walls on "Default"), runs the first frame with
  // the HUD not yet playing, then starts it playing.
  void Begin(bool playing = true) {
    NavMeshBuildSettings settings;
    settings.walkableLayers = LayerMask::GetMask({"Ground"});
    settings.obstacleLayers = LayerMask::GetMask({"Default"});
    ASSERT_TRUE(NavMesh::Bake(settings));
    if (!ui) MakeHud();
    game->SetEnabled(false);  // the game manager would start the raid playing on its own
    world.Tick(kFrame);
    if (playing) ui->SetGameState(GameState::Playing);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
  // Frames until done() holds, at most limit seconds; the seconds it took (limit if never).
  template <class F>
  float Until(F done, float limit) {
    float t = 0;
    while (!done() && t < limit) {
      world.Tick(kFrame);
      t += kFrame;
    }
    return t;
  }

  // A player character on the "Player" layer with its own base far off in a corner (guards notice
  // only characters that have one), optionally with a bat of the given reach and the trigger
  // sphere that tracks guards.
  PlayerCharacterController* MakeFighter(const Vector3& at, float batRange = 0, float detectorRadius = 0) {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create("Player");
    g->layer = LayerMask::NameToLayer("Player");
    g->tag = "Player";
    g->transform()->SetPosition(at);
    auto* cc = g->AddComponent<CharacterController>();
    cc->SetRadius(0.35f);
    cc->SetHeight(1.8f);
    cc->SetCenter({0, 0.9f, 0});
    Animator* anim = g->AddComponent<Animator>();
    anim->SetRuntimeAnimatorController(FightAnimator());
    auto* weapons = g->AddComponent<WeaponManager>();
    auto* p = g->AddComponent<PlayerCharacterController>();
    p->controller = cc;
    p->animator = anim;
    p->weaponsHandler = weapons;
    p->GroundLayer = LayerMask::GetMask({"Ground"});
    p->carryPoint = GameObject::Create("CarryPoint", g->transform())->transform();
    p->carryPoint->SetLocalPosition({0, 2, 0});
    if (batRange > 0) {
      auto* bat = GameObject::Create("Bat", g->transform())->AddComponent<AttackCollisionController>();
      bat->AttackRange = batRange;
      weapons->weapons = {bat};
      p->CurrentWeapon = bat;
    }
    if (detectorRadius > 0) {
      GameObject* d = GameObject::Create("Detector", g->transform());
      d->layer = LayerMask::NameToLayer("Player");
      auto* sphere = d->AddComponent<SphereCollider>();
      sphere->SetRadius(detectorRadius);
      sphere->SetIsTrigger(true);
      auto* detector = d->AddComponent<NearestEnemyDetector>();
      detector->enemyLayer = LayerMask::GetMask({"Enemy"});
      p->targetDetector = detector;
    }
    fighterCollider = cc;
    if (!p->zone) fighterBase = MakeBase("FighterBase", p, 2, {}, {-34, 0, -34});
    return p;
  }

  // A guard in metres: sees 10, strikes at 1.5 with a weapon of reach 1, steals within 1.5. The
  // Part's knock-back (10 units per second for 1 second) and dead band (2) are kept.
  BaseGuardController* MakeBaseGuard(const std::string& name, const Vector3& at) {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create(name);
    g->layer = LayerMask::NameToLayer("Enemy");
    g->transform()->SetPosition(at);
    auto* body = g->AddComponent<CharacterController>();  // as the scene builds them: no rigid body
    body->SetRadius(0.35f);
    body->SetHeight(1.8f);
    body->SetCenter({0, 0.9f, 0});
    auto* agent = g->AddComponent<NavMeshAgent>();
    agent->radius = 0.35f;
    agent->speed = 3.5f;

    GameObject* model = GameObject::Create("Model", g->transform());
    Animator* anim = model->AddComponent<Animator>();
    anim->SetRuntimeAnimatorController(FightAnimator());
    model->AddComponent<AnimationEventRelay>();

    auto* weapon = GameObject::Create("Weapon", g->transform())->AddComponent<AttackCollisionController>();
    weapon->AttackRange = 1;
    weapon->attackType = AttackType::Wrench;

    auto* guard = g->AddComponent<BaseGuardController>();
    guard->anim = anim;
    guard->CurrentWeapon = weapon;
    guard->carryPoint = GameObject::Create("CarryPoint", g->transform())->transform();
    guard->carryPoint->SetLocalPosition({0, 2, 0.2f});
    guard->playerLayer = LayerMask::GetMask({"Player"});
    guard->visionRange = 10;
    guard->attackRange = 1.5f;
    guard->stealRange = 1.5f;
    guard->patrolArriveDistance = 0.5f;
    guard->fastCarrySpeedSqr = 1;
    return guard;
  }

  // A switched-off box whose bounds make a patrol area, as the scene marks them.
  Collider* MakePatrolArea(const Vector3& center, const Vector3& size) {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create("PatrolArea");
    g->transform()->SetPosition(center);
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetEnabled(false);
    return box;
  }

  BaseCycleManager* MakeCycle(HomeBaseZone* playerBase, std::vector<HomeBaseZone*> enemyBases) {
    World::BuildScope scope(world);
    auto* cycle = GameObject::Create("BaseCycleManager")->AddComponent<BaseCycleManager>();
    cycle->PlayerBase = playerBase;
    for (HomeBaseZone* b : enemyBases) cycle->allBases.emplace_back(b);
    cycle->useRandomOrder = false;
    return cycle;
  }

  // The sound-effect service with named clips for the fight's sounds; PlayedClips lists what played.
  GameSfxManager* MakeSfx() {
    World::BuildScope scope(world);
    auto* sfx = GameObject::Create("GameSfxManager")->AddComponent<GameSfxManager>();
    auto clip = [](const char* name) { return AudioClip::Create(name, std::vector<float>(441, 0.5f)); };
    sfx->BatSlash = clip("BatSlash");
    sfx->Hit = clip("Hit");
    sfx->HitCry = clip("HitCry");
    return sfx;
  }
  std::vector<std::string> PlayedClips() {
    std::vector<std::string> out;
    for (const auto& p : world.System<AudioSystem>().plays()) out.push_back(p.clip);
    return out;
  }

  static float Flat(const Vector3& a, const Vector3& b) {
    return Magnitude(Vector3(a.x - b.x, 0, a.z - b.z));
  }

  LogCapture log;
  Collider* fighterCollider = nullptr;
  HomeBaseZone* fighterBase = nullptr;
};

}  // namespace rr::testing
