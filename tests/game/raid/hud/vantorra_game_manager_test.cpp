/*
 * Tests the game manager's part in a raid: choosing the sky from stored preferences, choosing and
 * preparing the starting character, switching to an unlocked one and passing button presses on to
 * the current one. Tests about the start build with the manager disabled, arrange preferences or
 * objects, then enable it and tick, since that is when the choice is made. Two further tests use
 * the same scene for the key shortcuts and for the static ModeHud calls that reach the UI manager.
 */
#include "game/raid/hud/vantorra_game_manager.h"

#include <gtest/gtest.h>

#include "engine/platform/input_system.h"
#include "engine/render/render_settings.h"
#include "game/foundation/pref_manager.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/foundation/mode_hud.h"
#include "game/foundation/button_key_shortcut.h"
#include "tests/game/raid/hud/hud_fixture.h"

namespace rr {
namespace {

using test::HudTest;

// The sky's name joins theme and weather, as in DaySnow, so a test can tell from the render
// settings which preset was applied.
SkyboxPreset Preset(const char* theme, const char* weather, Color top) {
  SkyboxPreset p;
  p.theme = theme;
  p.weather = weather;
  p.skybox.name = std::string(theme) + weather;
  p.skybox.topColor = top;
  return p;
}

TEST_F(HudTest, TheStoredThemeAndWeatherPickTheSky) {
  Build(false);
  manager->skyboxes = {Preset("Night", "Cloudy", Color::black()), Preset("Day", "Snow", Color::white())};
  RenderSettings& sky = RenderSettings::Current();
  // Kept so that each case starts from a sky that no preset made, and a case without a match can
  // prove it was left alone.
  const SkyboxMaterial original = sky.skybox;

  struct Case {
    const char* theme;
    const char* weather;
    const char* applied;  // null: none matches
  } cases[] = {
      {"Day", "Snow", "DaySnow"},
      {nullptr, nullptr, "NightCloudy"},  // the store's defaults
      {"day", "Snow", nullptr},           // compared exactly
      {"Sunset", "Rain", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.applied ? c.applied : "none");
    // Clearing the store is what lets the case with null theme and weather read the defaults.
    PlayerPrefs::DeleteAll();
    if (c.theme) PrefManager::SetSelectedTheme(c.theme);
    if (c.weather) PrefManager::SetSelectedWeather(c.weather);
    sky.skybox = original;
    std::uint64_t refreshes = sky.environmentUpdateCount();
    // The warning count and the messages below must belong to this case alone.
    log.Clear();

    manager->ApplySkyboxFromPrefs();
    std::string theme = PrefManager::SelectedTheme(), weather = PrefManager::SelectedWeather();
    if (c.applied) {
      EXPECT_EQ(sky.skybox.name, c.applied);
      // Applying a preset must also refresh the environment, and exactly once.
      EXPECT_EQ(sky.environmentUpdateCount(), refreshes + 1);
      EXPECT_TRUE(log.Contains("Applying Skybox for Theme=" + theme + ", Weather=" + weather));
    } else {
      EXPECT_EQ(sky.skybox, original);
      EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
      EXPECT_TRUE(log.Contains("Skybox not found for Theme=" + theme + ", Weather=" + weather));
    }
  }

  manager->skyboxes.clear();  // no presets at all: the same warning
  log.Clear();
  manager->ApplySkyboxFromPrefs();
  EXPECT_EQ(log.CountContaining("Skybox not found"), 1u);
}

TEST_F(HudTest, StartingARunMakesTheFirstCharacterCurrentWithoutAWeapon) {
  GameObject* zoneObject = nullptr;
  {
    World::BuildScope scope(world);
    zoneObject = GameObject::Create("PlayerBase");
  }
  auto* zone = zoneObject->AddComponent<HomeBaseZone>();
  Build(false);
  PlayerCharacterController* player = first->GetComponent<PlayerCharacterController>();
  player->zone = zone;
  GameObject* bat = GameObject::Create("Bat", first->transform());
  auto* batWeapon = bat->AddComponent<AttackCollisionController>();
  // Both components are switched off so that finding them on afterwards proves the start enabled
  // them. Build does the same for Env and the orbit camera.
  player->SetEnabled(false);
  first->GetComponent<NavMeshPathVisualizer>()->SetEnabled(false);

  manager->SetEnabled(true);
  world.Tick(kFrame);

  EXPECT_EQ(Current(), player);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_TRUE(player->enabled());
  EXPECT_TRUE(first->GetComponent<NavMeshPathVisualizer>()->enabled());
  // The weapon is found among the character's children; the test never assigns CurrentWeapon
  // itself.
  EXPECT_EQ(player->CurrentWeapon.get(), batWeapon);  // the run's first character has its bat
  EXPECT_TRUE(manager->Env->activeSelf());
  EXPECT_TRUE(orbit->enabled());
  EXPECT_EQ(orbit->target.get(), first->transform());
  // The link runs both ways: the player was given its zone above, and the start records the player
  // as the zone's owner.
  EXPECT_EQ(zone->ownerBehaviour.get(), player);
  EXPECT_FALSE(ui->UnlockPlayerOnRewardBtn->gameObject()->activeSelf());
  EXPECT_EQ(ui->GetGameState(), GameState::Playing);
}

TEST_F(HudTest, ACharacterUnlockedWhileActiveKeepsItsFirstActiveWeapon) {
  Build();
  // The inactive weapon is the earlier child, so a search that ignored the active state would
  // return it instead of the axe.
  GameObject* spare = GameObject::Create("Spare", second->transform());
  spare->AddComponent<AttackCollisionController>();
  spare->SetActive(false);  // skipped by the search
  GameObject* axe = GameObject::Create("Axe", second->transform());
  auto* weapon = axe->AddComponent<AttackCollisionController>();

  // OnPlayerUnlock takes the character from this field, so it has to be set first. The second
  // character was disabled by Build, and the unlock enables it and turns the camera to it.
  manager->SelectedPlayerOnReward = second->GetComponent<PlayerCharacterController>();
  manager->OnPlayerUnlock();
  PlayerCharacterController* player = second->GetComponent<PlayerCharacterController>();
  EXPECT_EQ(Current(), player);
  EXPECT_EQ(player->CurrentWeapon.get(), weapon);
  EXPECT_TRUE(player->enabled());
  EXPECT_EQ(orbit->target.get(), second->transform());
}

TEST_F(HudTest, ButtonsRouteToTheCurrentCharacter) {
  Build();
  manager->OnAttackButton();
  EXPECT_EQ(Current()->currentState, State::Attack);
  manager->OnInteractButtonPressed();  // nothing highlighted: nothing happens
  manager->OnSellItem();               // no slot under the player: nothing happens
  // The state is still the one set by the attack, which shows that the two calls before it changed
  // nothing there.
  EXPECT_EQ(Current()->currentState, State::Attack);
}

TEST_F(HudTest, KeysPressTheirButtonOnlyWhenShownAndInteractable) {
  Build();
  int presses = 0;
  Button* attack = MakeButton("AttackBtn", ui->GamePlayPanel->transform());
  attack->onClick.AddPersistentListener([&presses] { ++presses; });
  Button* fallback = MakeButton("CloseBtn");
  int fallbacks = 0;
  fallback->onClick.AddPersistentListener([&fallbacks] { ++fallbacks; });
  auto* shortcut = GameObject::Create("Keys")->AddComponent<ButtonKeyShortcut>();
  shortcut->key = KeyCode::Space;
  // The order is a priority: one key press goes to the first button that can take it, and to no
  // other.
  shortcut->buttons = {attack, fallback};
  // Holds the key for one frame and releases it for the next, so that each call counts as a new
  // press.
  auto press = [this] {
    InputSystem::Current().Key("Space", true);
    world.Tick(kFrame);
    InputSystem::Current().Key("Space", false);
    world.Tick(kFrame);
  };

  press();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(fallbacks, 0);
  attack->interactable = false;  // the next button in the list takes it
  press();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(fallbacks, 1);
  attack->interactable = true;
  // Hiding the parent panel is enough to rule out the attack button, although its own active flag
  // stays set. With the fallback hidden too, the key presses nothing.
  ui->GamePlayPanel->SetActive(false);
  fallback->gameObject()->SetActive(false);
  press();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(fallbacks, 1);
}

TEST_F(HudTest, ARunStartsWithTheMenusCharacterOnlyWhenItIsUnlocked) {
  struct Case {
    int stored;
    bool unlocked;
    bool secondStarts;
  } cases[] = {{1, true, true}, {1, false, false}, {5, true, false}, {-1, true, false}, {0, true, false}};
  for (const Case& c : cases) {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("SelectedPlayer", c.stored);
    if (c.unlocked) PlayerPrefs::SetInt("Trigger_1_Player_Unlocked", 1);
    world.DestroySceneObjects();  // a fresh raid scene for each case
    Build(false);
    // The two start points differ in z, -9 against -14, so a second character found at -9 must
    // have been moved to the first one's place.
    first->transform()->SetPosition({0, 0, -9});
    second->transform()->SetPosition({-20, 0, -14});
    manager->SetEnabled(true);
    world.Tick(kFrame);

    GameObject* starter = c.secondStarts ? second : first;
    GameObject* waiting = c.secondStarts ? first : second;
    EXPECT_EQ(Current(), starter->GetComponent<PlayerCharacterController>()) << c.stored;
    // The character not chosen must stay disabled, or two would take part in the run at once.
    EXPECT_FALSE(waiting->GetComponent<PlayerCharacterController>()->enabled()) << c.stored;
    // The starter stands at the first character's start point.
    EXPECT_FLOAT_EQ(starter->transform()->position().z, -9.0f) << c.stored;
  }
}

TEST_F(HudTest, ScreensOutsideTheModePauseAndLeaveThroughTheModeHud) {
  Build();
  ASSERT_TRUE(ModeHud::Exists());
  // The result tells whether a HUD took the call: true while the UI manager exists, and false once
  // it is destroyed.
  EXPECT_TRUE(ModeHud::SetPaused(true));
  EXPECT_EQ(ui->GetGameState(), GameState::Paused);
  EXPECT_TRUE(ModeHud::SetPaused(false));
  EXPECT_EQ(ui->GetGameState(), GameState::Playing);
  EXPECT_TRUE(ModeHud::Home());
  EXPECT_TRUE(ui->LoadingPanel->activeSelf());

  world.Destroy(ui->gameObject());
  // The destruction is given a frame to finish before ModeHud is asked again.
  world.Tick(kFrame);
  EXPECT_FALSE(ModeHud::Exists());
  EXPECT_FALSE(ModeHud::SetPaused(true));
}

}  // namespace
}  // namespace rr
