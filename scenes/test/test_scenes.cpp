/*
 * Builds a small scene that exercises the engine's features in one place, along with the
 * components that make its state readable. BuildTestScene sets up sky, camera, light and a few
 * props, then the walkers in rings, then a HUD with a slider and three buttons. The components
 * change only through frame time and input: walkers circle, the click counter follows its button
 * and the key listener counts keys. Their Describe methods write that state to an Inspector, so
 * field names there are what a reader of the output sees.
 */
#include "scenes/test/test_scenes.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/render/character_rig.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace rr {
namespace {

// One controller is made on first use and shared by all walkers. The parameter names must match
// those TestWalker::Start sets.
AnimatorControllerPtr WalkerController() {
  static AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>("TestWalker");
    c->AddFloat("MoveForward");
    c->AddFloat("MoveSide");
    c->AddFloat("MovementSpeed");
    c->AddState({"Locomotion", 1.0f, true});
    c->SetDefaultState("Locomotion");
    return AnimatorControllerPtr(c);
  }();
  return controller;
}

GameObject* Box(const char* name, Vector3 position, Vector3 scale, Color color, Color emission = Color::black()) {
  GameObject* g = GameObject::Create(name);
  g->transform()->SetPosition(position);
  g->transform()->SetLocalScale(scale);
  auto* r = g->AddComponent<MeshRenderer>();
  r->primitive = PrimitiveType::Box;
  r->color = color;
  r->emission = emission;
  return g;
}

}  // namespace

void TestWalker::Start() {
  // Always straight ahead at one pace: the animator hears it once.
  if (auto* anim = GetComponent<Animator>()) {
    anim->SetFloat("MoveForward", 1);
    anim->SetFloat("MoveSide", 0);
    // Scales the pace to 0..1 with 6 as full speed: 1.5 gives 0.25, 5.1 gives 0.85. As this is
    // done only in Start, a later change of speed alters the movement but not this value.
    anim->SetFloat("MovementSpeed", Mathf::Clamp01(speed / 6));
  }
}

void TestWalker::Update() {
  const float circumference = 2 * Mathf::PI * std::max(0.1f, radius);
  // Wrapping keeps the angle below 360, so it does not grow and lose precision over a long run.
  angle = Mathf::Repeat(angle + speed * Time::deltaTime() / circumference * 360.0f, 360.0f);
  const float a = angle * Mathf::Deg2Rad;
  // The circle is in the parent's space; facing along it is a turn about y.
  transform()->SetLocalPosition(centre + Vector3(std::sin(a), 0, std::cos(a)) * radius);
  // Angle 0 lies on +z and grows towards +x, so the direction of travel is always 90 degrees
  // ahead: at angle 0 the walker moves and faces along +x.
  transform()->SetLocalRotation(AngleAxis(angle + 90, Vector3(0, 1, 0)));
}

void TestWalker::Describe(Inspector& in) const {
  in.Field("radius", radius);
  in.Field("speed", speed);
  in.Field("angle", angle);
  // Worked out from the speed for the output only. Of the builder's four speeds, 1.5, 2.7, 3.9 and
  // 5.1, just the last reads as "Run".
  in.Enum("gait", speed > 4 ? "Run" : "Walk");
  in.BeginObject("route");
  in.Field("centre", centre);
  in.Field("length", 2 * Mathf::PI * radius);
  in.EndObject();
}

// The label is an optional child found by name. Without one, clicks are still counted and logged,
// and only the text update is skipped.
void TestClickCounter::Start() {
  if (Transform* l = transform()->Find("Label")) label = l->gameObject()->GetComponent<Text>();
  if (auto* b = GetComponent<Button>())
    b->onClick.AddPersistentListener(this, [this] {
      ++clicks;
      Debug::Log("Test button clicked " + std::to_string(clicks));
      if (auto* t = dynamic_cast<Text*>(label.get())) t->text = "Clicks: " + std::to_string(clicks);
    });
}

void TestClickCounter::Describe(Inspector& in) const {
  in.Field("clicks", clicks);
  in.Field("label", label);
  in.Field("target", target);
}

void TestKeyListener::Update() {
  // GetKeyDown counts a press once however long the key is held, while GetKey below adds one per
  // frame, so framesWHeld depends on the frame rate.
  if (Input::GetKeyDown(KeyCode::Space)) {
    ++spacePresses;
    Debug::Log("Space pressed");
  }
  if (Input::GetKey(KeyCode::W)) ++framesWHeld;
}

void TestKeyListener::Describe(Inspector& in) const {
  in.Field("spacePresses", spacePresses);
  in.Field("framesWHeld", framesWHeld);
}

void BuildTestScene(int characters) {
  RenderSettings& settings = RenderSettings::Current();
  settings.skybox.name = "RuntimeTestSky";
  settings.skybox.topColor = kTestSkyTop;
  settings.skybox.horizonColor = Color(0.75f, 0.82f, 0.9f);
  settings.skybox.bottomColor = Color(0.3f, 0.3f, 0.3f);
  settings.skybox.sunDirection = Vector3(0.3f, -0.8f, 0.5f);
  settings.skybox.fog = false;
  // Comes after the sky's fields are set, so the environment is updated from the new values.
  settings.UpdateEnvironment();

  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = Camera::kMainCameraTag;
  cam->transform()->SetPosition(Vector3(0, 2.5f, -7));
  cam->AddComponent<Camera>()->fieldOfView = 60;

  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetRotation(Euler(50, -30, 0));
  sun->AddComponent<Light>()->intensity = 1.1f;

  GameObject* ground = GameObject::Create("Ground");
  ground->layer = 3;
  ground->transform()->SetLocalScale(Vector3(4, 1, 4));
  auto* gr = ground->AddComponent<MeshRenderer>();
  gr->primitive = PrimitiveType::Plane;
  gr->color = Color(0.42f, 0.55f, 0.35f);

  // Unlit (black, emissive) so its colour on screen is exactly its emission.
  Box("Marker", Vector3(0, 2.5f, 0), Vector3(0.8f), Color::black(), kTestMarkerColor);
  GameObject* crate = Box("Crate", Vector3(-3, 0.5f, 2), Vector3(1), Color(0.6f, 0.45f, 0.25f));
  auto* outline = crate->AddComponent<Outline>();
  outline->outlineColor = Color(1, 0.85f, 0.2f);
  outline->outlineWidth = 3;

  GameObject* sparks = GameObject::Create("Sparks");
  sparks->transform()->SetPosition(Vector3(3, 0.2f, 2));
  // Particles leave along the object's z axis, and this turn points it up.
  sparks->transform()->SetRotation(Euler(-90, 0, 0));
  auto* ps = sparks->AddComponent<ParticleSystem>();
  ps->startSpeed = 2.5f;
  ps->startLifetime = 1.2f;
  ps->startSize = 0.25f;
  ps->rateOverTime = 40;
  ps->gravityModifier = 0.3f;
  ps->shapeRadius = 0.2f;
  ps->startColor = Color(1, 0.7f, 0.2f, 1);
  ps->endColor = Color(1, 0.2f, 0.1f, 0);
  // A fixed seed, so the random sequence does not differ from run to run.
  ps->randomSeed = 7;

  GameObject* path = GameObject::Create("Path");
  auto* line = path->AddComponent<LineRenderer>();
  line->SetPositions({Vector3(-3, 0.05f, 0.8f), Vector3(-1.5f, 0.05f, -1.5f), Vector3(1.5f, 0.05f, -1.5f),
                      Vector3(3, 0.05f, 1)});
  line->startWidth = line->endWidth = 0.5f;
  line->textureName = "path";
  line->textureScale = Vector2(6, 1);
  line->startColor = Color(0.3f, 0.9f, 1.0f, 0.9f);
  line->endColor = Color(0.3f, 0.9f, 1.0f, 0.9f);

  GameObject* crowd = GameObject::Create("Characters");
  for (int i = 0; i < characters; ++i) {
    GameObject* c = GameObject::Create("Walker" + std::to_string(i + 1), crowd->transform());
    auto* rig = c->AddComponent<CharacterRig>();
    rig->shirtColor = Color::HSVToRGB(static_cast<float>(i % 12) / 12.0f, 0.6f, 0.8f);
    rig->headwear = i % 3 == 0 ? "cap" : "";
    c->AddComponent<Animator>()->SetRuntimeAnimatorController(WalkerController());
    auto* w = c->AddComponent<TestWalker>();
    // Twenty walkers fill a ring, 18 degrees apart, and each further ring is 1.5 wider. Walker
    // index 45 is in ring 2 with radius 5.5, starts at 5 * 18 = 90 degrees and moves at 2.7.
    const int ring = i / 20;
    w->radius = 2.5f + static_cast<float>(ring) * 1.5f;
    w->angle = static_cast<float>(i % 20) * 18.0f;
    // Neighbours in a ring get different speeds, so the even spacing holds only at the start.
    w->speed = 1.5f + static_cast<float>(i % 4) * 1.2f;
    w->centre = Vector3(0, 0, 4);
  }

  GameObject* hud = GameObject::Create("HUD");
  hud->AddComponent<RectTransform>();
  hud->AddComponent<Canvas>();
  hud->AddComponent<TestKeyListener>();
  RectTransform* panel = RectTransform::Create("Panel", hud->GetComponent<RectTransform>());
  // Anchored and pivoted at the top left corner, so the offset below means 60 right and 60 down
  // from it.
  panel->SetAnchors(Vector2(0, 1), Vector2(0, 1));
  panel->SetPivot(Vector2(0, 1));
  panel->SetAnchoredPosition(Vector2(60, -60));
  panel->SetSizeDelta(Vector2(700, 220));
  auto* panelImage = panel->gameObject()->AddComponent<Image>();
  panelImage->sprite = "panel";
  panelImage->color = Color(0, 0, 0, 0.45f);
  RectTransform* title = RectTransform::Create("Title", panel);
  title->Stretch();
  auto* titleText = title->gameObject()->AddComponent<Text>();
  titleText->text = "Rot Raid runtime test";
  titleText->fontSize = 64;
  titleText->color = Color::white();
  titleText->raycastTarget = false;

  // A slider along the bottom left, in screen pixels at 1480 x 720 (the canvas scale is 0.5).
  RectTransform* slider = RectTransform::Create("Volume", hud->GetComponent<RectTransform>());
  slider->SetAnchors(Vector2(0, 0), Vector2(0, 0));
  // With the pivot at the middle of the left edge, the position below is the left end of the
  // slider's centre line.
  slider->SetPivot(Vector2(0, 0.5f));
  // The constants are screen pixels and the canvas scale is 0.5, so they are doubled into canvas
  // units here and in the width.
  slider->SetAnchoredPosition(Vector2(kTestSliderLeft * 2, kTestSliderY * 2));
  slider->SetSizeDelta(Vector2((kTestSliderRight - kTestSliderLeft) * 2, 60));
  auto* track = slider->gameObject()->AddComponent<Image>();
  track->color = Color(0, 0, 0, 0.4f);
  RectTransform* fill = RectTransform::Create("Fill", slider);
  fill->Stretch();
  fill->gameObject()->AddComponent<Image>()->color = Color(0.3f, 0.8f, 0.4f);
  RectTransform* handle = RectTransform::Create("Handle", slider);
  handle->SetSizeDelta(Vector2(70, 70));
  auto* knob = handle->gameObject()->AddComponent<Image>();
  knob->sprite = "knob";
  // The knob lets the pointer through to the track, whose object carries the Slider.
  knob->raycastTarget = false;
  auto* s = slider->gameObject()->AddComponent<Slider>();
  s->fillRect = fill;
  s->handleRect = handle;
  // Set after the fill and handle are assigned, so the slider already has both parts when its
  // value changes.
  s->SetValue(0.25f);

  // Buttons a script must not be able to press: one locked, one hidden.
  for (const char* name : {"LockedButton", "HiddenButton"}) {
    RectTransform* b = RectTransform::Create(name, hud->GetComponent<RectTransform>());
    b->SetAnchors(Vector2(1, 0), Vector2(1, 0));
    b->SetPivot(Vector2(1, 0));
    // Both buttons share one spot. They reach from -860 to -560 from the right edge, which leaves
    // 60 free before the working button, which spans -500 to -80.
    b->SetAnchoredPosition(Vector2(-560, 80));
    b->SetSizeDelta(Vector2(300, 180));
    auto* image = b->gameObject()->AddComponent<Image>();
    image->color = Color(0.5f, 0.6f, 0.9f);
    auto* locked = b->gameObject()->AddComponent<Button>();
    locked->interactable = false;
    b->gameObject()->AddComponent<TestClickCounter>();
    // The hidden button is made interactable again, so being inactive is the only thing that keeps
    // it from being pressed. The locked one is visible and fails only on interactable.
    if (std::string_view(name) == "HiddenButton") {
      locked->interactable = true;
      b->gameObject()->SetActive(false);
    }
  }

  RectTransform* button = RectTransform::Create("Button", hud->GetComponent<RectTransform>());
  button->SetAnchors(Vector2(1, 0), Vector2(1, 0));
  button->SetPivot(Vector2(1, 0));
  button->SetAnchoredPosition(Vector2(-80, 80));
  button->SetSizeDelta(Vector2(420, 180));
  auto* buttonImage = button->gameObject()->AddComponent<Image>();
  buttonImage->sprite = "button";
  buttonImage->color = Color(0.95f, 0.75f, 0.2f);
  button->gameObject()->AddComponent<Button>();
  button->gameObject()->AddComponent<TestClickCounter>();
  // The name matters: TestClickCounter::Start looks for a child called "Label".
  RectTransform* label = RectTransform::Create("Label", button);
  label->Stretch();
  auto* labelText = label->gameObject()->AddComponent<Text>();
  // Same wording as the click handler writes, so the text reads alike before and after the first
  // click.
  labelText->text = "Clicks: 0";
  labelText->fontSize = 60;
  // Keeps the stretched text from taking the pointer, so a click lands on the button's own image.
  labelText->raycastTarget = false;
}

}  // namespace rr
