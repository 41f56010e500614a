/*
 * Builds the raid scene from the layout JSON: services and light, the ground with its walls and
 * ramps, the player's base, the characters, then the HUD, camera, economy and nav mesh baker.
 * BuildCollectRotsScene runs the steps, and several helpers return objects that later steps need.
 * The base is made before the characters because each of them points to it; the HUD comes before
 * the camera because it supplies the orbit controller. VantorraGameManager collects the
 * characters, skies, environment and orbit controller along the way.
 */
#include "scenes/collect_rots_scene.h"

#include <string>
#include <vector>

#include "engine/animation/aim_rig.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_synthesizer.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/character_rig.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/ads/admob_ads_manager.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/foundation/synthesized_sfx.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/camera/camera_orbit_controller.h"
#include "game/raid/camera/nav_mesh_path_visualizer.h"
#include "game/raid/combat/attack_collision_controller.h"
#include "game/raid/combat/nearest_enemy_detector.h"
#include "game/raid/combat/weapon_manager.h"
#include "game/raid/hud/vantorra_game_manager.h"
#include "game/raid/player/player_character_controller.h"
#include "scenes/base_shell.h"
#include "scenes/character_animator_controller.h"
#include "scenes/collect_rots_economy.h"
#include "scenes/game_audio.h"
#include "scenes/layout_json.h"
#include "scenes/raid_hud.h"
#include "scenes/scene_nav_mesh_baker.h"

namespace rr {

namespace {

using layout::Json;

int Layer(const char* name) { return LayerMask::NameToLayer(name); }

// A solid box: collider and look. size is the full extent.
GameObject* SolidBox(const std::string& name, Transform* parent, const Vector3& center, const Quaternion& rotation,
                     const Vector3& size, Color color, int layer) {
  GameObject* g = GameObject::Create(name, parent);
  g->layer = layer;
  g->transform()->SetPositionAndRotation(center, rotation);
  // The one scale stretches both the drawn box and the collider, so the two cannot differ; a child
  // added to the box would be stretched as well.
  g->transform()->SetLocalScale(size);
  auto* look = g->AddComponent<MeshRenderer>();
  look->primitive = PrimitiveType::Box;
  look->color = color;
  g->AddComponent<BoxCollider>();
  return g;
}

// A slab from start to end (both on its top surface), width across.
void Ramp(const std::string& name, Transform* parent, const Vector3& start, const Vector3& end, float width, Color color) {
  constexpr float kThickness = 0.3f;
  Vector3 along = end - start;
  float length = Magnitude(along);
  // Points this close give no usable direction, and a length of zero would mean dividing by zero
  // below, so such a ramp is left out.
  if (length <= 0.01f) return;
  Quaternion rotation = LookRotation(along / length);
  // A box is placed by its middle, so it is pushed down along its tilted up axis by half the
  // thickness to bring its top face onto the line from start to end. From (0, 0, 0) to (0, 3, 4)
  // the length is 5, up tilts to (0, 0.8, -0.6), and the centre moves from (0, 1.5, 2) to (0,
  // 1.38, 2.09).
  Vector3 center = (start + end) * 0.5f - (rotation * Vec3::up) * (kThickness * 0.5f);
  SolidBox(name, parent, center, rotation, {width, kThickness, length}, color, Layer("Ground"));
}

// The layers decide how the nav mesh settings class these boxes: ground, platforms and ramps are
// on Ground, listed as walkable, and walls on Default, listed as obstacles. The characters'
// GroundLayer mask also holds only Ground, so whatever they should stand on belongs there.
void BuildEnvironment(const Json& root, Transform* env) {
  const Json& ground = layout::Member(root, "ground");
  // The default ground is 1 thick and centred at y -0.5, which puts its top at 0, the height that
  // the other default positions build on.
  SolidBox("Ground", env, layout::Vec3(ground, "center", {0, -0.5f, 0}), Quat::identity,
           layout::Vec3(ground, "size", {64, 1, 64}), layout::Colour(ground, "color", Color::FromHex(0x5E7F45)),
           Layer("Ground"));

  const Color wallColor = layout::Colour(root, "wallColor", Color::FromHex(0x9A8F80));
  for (const Json& w : layout::Member(root, "walls"))
    SolidBox(layout::String(w, "name", "Wall"), env, layout::Vec3(w, "center", Vec3::zero), Quat::identity,
             layout::Vec3(w, "size", Vec3::one), wallColor, Layer("Default"));

  const Color rampColor = layout::Colour(root, "rampColor", Color::FromHex(0x7A6A55));
  for (const Json& pl : layout::Member(root, "platforms"))
    SolidBox(layout::String(pl, "name", "Platform"), env, layout::Vec3(pl, "center", Vec3::zero), Quat::identity,
             layout::Vec3(pl, "size", Vec3::one), rampColor, Layer("Ground"));
  for (const Json& r : layout::Member(root, "ramps"))
    Ramp(layout::String(r, "name", "Ramp"), env, layout::Vec3(r, "start", Vec3::zero), layout::Vec3(r, "end", Vec3::forward),
         layout::Number(r, "width", 3), rampColor);
}

// The player's base: a coloured floor inside low walls open to the north, its trigger volume
// and the point characters walk to when they head home.
HomeBaseZone* BuildPlayerBase(const Json& root, Transform* env) {
  // FitPlayerBase reads the same keys with the same fallbacks to place the gate and timer, so a
  // changed default here needs the same change there.
  const Json& base = layout::Member(root, "playerBase");
  Vector3 center = layout::Vec3(base, "center", {0, 0, -22});
  Vector3 size = layout::Vec3(base, "size", {12, 3, 10});
  float wallHeight = layout::Number(base, "wallHeight", 1.2f);
  float opening = layout::Number(base, "openingWidth", 4);
  Color wallColor = layout::Colour(base, "wallColor", Color::FromHex(0x2F4F73));

  GameObject* zoneObject = GameObject::Create("PlayerBase", env);
  zoneObject->transform()->SetPosition(center);
  auto* volume = zoneObject->AddComponent<BoxCollider>();
  // The zone's origin is at floor level, so the volume is raised by half its height: size.y 3
  // spans 0 to 3.
  volume->SetCenter({0, size.y * 0.5f, 0});
  volume->SetSize(size);
  volume->SetIsTrigger(true);
  auto* zone = zoneObject->AddComponent<HomeBaseZone>();

  zone->BaseTargetPos = BuildBaseShell(zoneObject->transform(),
                                       {.center = center,
                                        .size = size,
                                        .wallHeight = wallHeight,
                                        .openingWidth = opening,
                                        .opensNorth = true,
                                        .wallColor = wallColor,
                                        .floorColor = layout::Colour(base, "floorColor", Color::FromHex(0x3E6C9C))});
  return zone;
}

// The match is exact, case included; a name that fits no other build gives a humanoid.
RigBuild BuildOf(const std::string& name) {
  if (name == "Stocky") return RigBuild::Stocky;
  if (name == "Slim") return RigBuild::Slim;
  if (name == "Creature") return RigBuild::Creature;
  return RigBuild::Humanoid;
}

// Name, position, heading and rig look come from the character's own entry; the sizes, speeds and
// ranges in tuning are common to all characters. Helper objects are children of the body so they
// move with it, and the player component is added after them so that its references can be filled
// in at once.
PlayerCharacterController* BuildCharacter(const Json& entry, const Json& tuning, Transform* parent, HomeBaseZone* base) {
  const float radius = layout::Number(tuning, "capsuleRadius", 0.35f);
  const float height = layout::Number(tuning, "capsuleHeight", 1.8f);

  GameObject* body = GameObject::Create(layout::String(entry, "name", "Player"), parent);
  body->tag = "Player";
  body->layer = Layer("Player");
  body->transform()->SetPositionAndRotation(layout::Vec3(entry, "position", Vec3::zero),
                                             Euler(0, layout::Number(entry, "heading", 0), 0));

  auto* controller = body->AddComponent<CharacterController>();
  controller->SetRadius(radius);
  controller->SetHeight(height);
  // Half the height as centre puts the capsule's bottom at the origin: height 1.8 gives 0.9, so
  // the layout's position is where the feet stand.
  controller->SetCenter({0, height * 0.5f, 0});

  auto* animator = body->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(CharacterAnimatorController());

  const Json& look = layout::Member(entry, "rig");
  auto* rig = body->AddComponent<CharacterRig>();
  rig->build = BuildOf(layout::String(look, "build", "Humanoid"));
  rig->height = height;
  // Each fallback is the rig's current value, so a colour left out of the layout keeps the rig's
  // own default.
  rig->shirtColor = layout::Colour(look, "shirt", rig->shirtColor);
  rig->pantsColor = layout::Colour(look, "pants", rig->pantsColor);
  rig->skinColor = layout::Colour(look, "skin", rig->skinColor);
  rig->hairColor = layout::Colour(look, "hair", rig->hairColor);
  rig->accentColor = layout::Colour(look, "accent", rig->accentColor);
  rig->headwear = layout::String(look, "headwear", "");

  auto* aim = body->AddComponent<AimRig>();
  aim->SetWeight(0);

  auto* weapons = body->AddComponent<WeaponManager>();
  GameObject* bat = GameObject::Create("Bat", body->transform());
  bat->transform()->SetLocalPosition({0.3f, 1.0f, 0.2f});
  auto* weapon = bat->AddComponent<AttackCollisionController>();
  weapon->AttackRange = layout::Number(tuning, "weaponRange", 1.2f);
  weapons->weapons = {weapon};

  GameObject* carry = GameObject::Create("carryPoint", body->transform());
  // Above the head and slightly forward: a height of 1.8 puts the point at 2.05.
  carry->transform()->SetLocalPosition({0, height + 0.25f, 0.1f});

  // The trigger sphere sits on a child of its own, apart from the CharacterController on the body.
  // The detector's mask has only Enemy, the layer given to the guards of the enemy bases.
  GameObject* detectorObject = GameObject::Create("targetDetector", body->transform());
  detectorObject->layer = Layer("Player");
  auto* sense = detectorObject->AddComponent<SphereCollider>();
  sense->SetRadius(layout::Number(tuning, "detectorRadius", 6));
  sense->SetIsTrigger(true);
  auto* detector = detectorObject->AddComponent<NearestEnemyDetector>();
  detector->enemyLayer = LayerMask::GetMask({"Enemy"});

  GameObject* lineObject = GameObject::Create("activeLine", body->transform());
  auto* line = lineObject->AddComponent<LineRenderer>();
  line->startWidth = line->endWidth = 0.35f;
  line->startColor = line->endColor = Color(1, 0.9f, 0.3f, 0.9f);
  line->textureName = "path_arrow";
  line->SetEnabled(false);

  auto* player = body->AddComponent<PlayerCharacterController>();
  player->MovementSpeed = layout::Number(tuning, "movementSpeed", 6);
  player->stealRange = layout::Number(tuning, "stealRange", 2.5f);
  player->GroundLayer = LayerMask::GetMask({"Ground"});
  player->targetDetector = detector;
  player->controller = controller;
  player->animator = animator;
  player->weaponsHandler = weapons;
  player->rigBuilder = aim;
  player->carryPoint = carry->transform();
  player->zone = base;

  // BuildCollectRotsScene switches this component off on the waiting characters and relies on its
  // being there.
  auto* path = body->AddComponent<NavMeshPathVisualizer>();
  path->activeLine = line;
  return player;
}

SkyboxPreset Sky(const Json& j) {
  SkyboxPreset preset;
  preset.theme = layout::String(j, "theme", "");
  preset.weather = layout::String(j, "weather", "");
  SkyboxMaterial& m = preset.skybox;
  // Theme and weather are joined without a space: "Desert" and "Rain" give "DesertRainSky".
  m.name = preset.theme + preset.weather + "Sky";
  m.topColor = layout::Colour(j, "top", m.topColor);
  m.horizonColor = layout::Colour(j, "horizon", m.horizonColor);
  m.bottomColor = layout::Colour(j, "bottom", m.bottomColor);
  m.sunColor = layout::Colour(j, "sun", m.sunColor);
  m.sunSize = layout::Number(j, "sunSize", m.sunSize);
  m.sunDirection = layout::Vec3(j, "sunDirection", m.sunDirection);
  m.exposure = layout::Number(j, "exposure", m.exposure);
  m.fog = true;
  // Has to come after the horizon colour, which is its fallback: without a fog colour of its own,
  // the fog takes the horizon colour just read.
  m.fogColor = layout::Colour(j, "fog", m.horizonColor);
  m.fogDensity = layout::Number(j, "fogDensity", m.fogDensity);
  return preset;
}

void BuildCamera(const Json& root, RaidHud& hud) {
  const Json& c = layout::Member(root, "camera");
  GameObject* camObject = GameObject::Create("Main Camera");
  camObject->tag = Camera::kMainCameraTag;
  auto* camera = camObject->AddComponent<Camera>();
  camera->fieldOfView = layout::Number(c, "fieldOfView", 55);
  camera->farClipPlane = layout::Number(c, "farClipPlane", 400);
  camObject->AddComponent<AudioListener>();

  // The orbit controller was made with the HUD; here it gets the camera it moves. Most fallbacks
  // below are its own current values, so a missing key leaves that setting as it was.
  CameraOrbitController* orbit = hud.orbit;
  orbit->cameraTransform = camObject->transform();
  orbit->rotationSpeed = layout::Number(c, "rotationSpeed", orbit->rotationSpeed);
  orbit->inertiaTime = layout::Number(c, "inertiaTime", orbit->inertiaTime);
  orbit->minDistance = layout::Number(c, "minDistance", orbit->minDistance);
  orbit->maxDistance = layout::Number(c, "maxDistance", orbit->maxDistance);
  orbit->minPitch = layout::Number(c, "minPitch", orbit->minPitch);
  orbit->maxPitch = layout::Number(c, "maxPitch", orbit->maxPitch);
  orbit->lookOffset = layout::Vec3(c, "lookOffset", orbit->lookOffset);
  orbit->rightOffset = layout::Number(c, "rightOffset", orbit->rightOffset);
  orbit->followSmooth = layout::Number(c, "followSmooth", orbit->followSmooth);
  orbit->collisionRadius = layout::Number(c, "collisionRadius", orbit->collisionRadius);
  orbit->pinchSpeed = layout::Number(c, "pinchSpeed", orbit->pinchSpeed);
  orbit->panSpeed = layout::Number(c, "panSpeed", orbit->panSpeed);
  // Holds the layers of walls and ground only; characters and guards are on other layers and so
  // are not in the mask.
  orbit->collisionMask = LayerMask::GetMask({"Default", "Ground"});
  // The limits above are assigned first, so the starting pitch, 18 by default, and distance, 6.5
  // by default, are set with the layout's limits already in place.
  orbit->SetOrbit(0, layout::Number(c, "pitch", 18), layout::Number(c, "distance", 6.5f));

  GameObject* aim = GameObject::Create("AimTarget", camObject->transform());
  // A child of the camera, 30 m along its forward axis, so it stays at the centre of the view as
  // the camera turns.
  aim->transform()->SetLocalPosition({0, 0, 30});
  orbit->AimTarget = aim->transform();
}

void BuildLight() {
  GameObject* sun = GameObject::Create("Directional Light");
  sun->transform()->SetRotation(Euler(50, -30, 0));
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->intensity = 1.1f;
  RenderSettings::Current().sun = light;
}

// The services: sound effects and music on the shared mixer, and the ad service when the game
// was started here rather than through the splash.
void BuildServices(const Json& root) {
  const GameAudio& audio = SharedGameAudio();

  GameObject* sfxObject = GameObject::Create("GameSfxManager");
  auto* sfx = sfxObject->AddComponent<GameSfxManager>();
  sfx->sfxMixerGroup = audio.sfx;
  SynthesizedSfx::AssignTo(*sfx);

  GameObject* music = GameObject::Create("Music");
  auto* source = music->AddComponent<AudioSource>();
  source->clip = AudioSynthesizer::Build(ClipRecipe::Loop("RaidMusic", 4, {220, 277, 330, 277, 247, 311, 370, 311}, 8));
  source->outputAudioMixerGroup = audio.music;
  source->loop = true;
  source->volume = 0.35f;
  source->playOnAwake = true;

  // An instance that already exists is kept instead of adding a second. As this return ends the
  // function, a service added below it would be skipped in that case too.
  if (AdmobAdsManager::Instance) return;
  const Json& ids = layout::Member(root, "ads");
  auto* ads = GameObject::Create("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
  ads->LovinInter = layout::String(ids, "LovinInter", "");
  ads->LovinReward = layout::String(ids, "LovinReward", "");
  ads->ADMOB_APP_ID = layout::String(ids, "ADMOB_APP_ID", "");
  ads->ADMOB_BANNER_AD_ID = layout::String(ids, "ADMOB_BANNER_AD_ID", "");
  ads->ADMOB_APPOPEN_AD_ID = layout::String(ids, "ADMOB_APPOPEN_AD_ID", "");
  ads->ADMOB_MEDIUMBANNER_AD_ID = layout::String(ids, "ADMOB_MEDIUMBANNER_AD_ID", "");
}

}  // namespace

void BuildCollectRotsScene() {
  const Json& root = layout::RaidLayout();

  BuildServices(root);
  BuildLight();

  GameObject* managerObject = GameObject::Create("VantorraGameManager");
  auto* manager = managerObject->AddComponent<VantorraGameManager>();

  GameObject* env = GameObject::Create("Env");
  BuildEnvironment(root, env->transform());
  HomeBaseZone* base = BuildPlayerBase(root, env->transform());

  GameObject* players = GameObject::Create("Players");
  const Json& tuning = layout::Member(root, "player");
  for (const Json& entry : layout::Member(root, "players")) {
    PlayerCharacterController* character = BuildCharacter(entry, tuning, players->transform(), base);
    // Order matters: the first character becomes the base's owner and stays enabled; the later
    // ones are switched off below.
    manager->Players.push_back(character->gameObject());
  }
  // With no players in the layout this leaves the base without an owner, and the economy below is
  // skipped as a whole, enemy bases and market included.
  if (!manager->Players.empty()) base->ownerBehaviour = manager->Players[0]->GetComponent<PlayerCharacterController>();
  // Only the current character listens to the stick; the others wait for their unlock.
  for (std::size_t i = 1; i < manager->Players.size(); ++i) {
    // Just two components are switched off, not the object, so a waiting character still stands in
    // the scene.
    GameObject* waiting = manager->Players[i].get();
    waiting->GetComponent<PlayerCharacterController>()->SetEnabled(false);
    waiting->GetComponent<NavMeshPathVisualizer>()->SetEnabled(false);
  }

  // Kept in layout order, and filled in before the HUD is built from the manager.
  for (const Json& sky : layout::Member(root, "skyboxes")) manager->skyboxes.push_back(Sky(sky));
  manager->Env = env;

  RaidHud hud = BuildRaidHud(root, *manager);
  BuildCamera(root, hud);
  manager->OrbitCamera = hud.orbit;
  if (!manager->Players.empty()) BuildRaidEconomy(*base, *manager->Players[0]->GetComponent<PlayerCharacterController>(), *hud.ui, *env->transform());

  // Set up last, once the ground, bases and market exist. Radius and height use the same keys and
  // fallbacks as the characters' capsule, 0.35 and 1.8 by default, so the mesh is set for bodies
  // of that size; change them together.
  auto* nav = GameObject::Create("NavMesh")->AddComponent<SceneNavMeshBaker>();
  nav->settings.agentRadius = layout::Number(tuning, "capsuleRadius", 0.35f);
  nav->settings.agentHeight = layout::Number(tuning, "capsuleHeight", 1.8f);
  nav->settings.walkableLayers = LayerMask::GetMask({"Ground"});
  nav->settings.obstacleLayers = LayerMask::GetMask({"Default"});
}

}  // namespace rr
