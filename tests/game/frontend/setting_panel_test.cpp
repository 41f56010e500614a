/*
 * Tests how the settings panel turns slider positions into mixer decibels and percent labels, what
 * it keeps in the preference store, and how its buttons act on a running mode. Open builds a mixer
 * with two exposed volumes and a panel wired to it, then ticks the world once; Reopen destroys the
 * scene and builds a new one over the same store, which shows what was saved. The conversion rules
 * are static and are checked without a scene.
 */
#include "game/frontend/setting_panel.h"

#include <cmath>
#include <limits>

#include "engine/audio/audio_mixer.h"
#include "engine/ui/slider.h"
#include "game/foundation/mode_hud.h"
#include "game/foundation/pref_manager.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace rr {
namespace {

class SettingPanelTest : public test::FrontendTest {
 protected:
  AudioMixerPtr mixer;
  SettingPanel* settings = nullptr;

  void Open() {
    mixer = AudioMixer::Create("GameMixer");
    mixer->ExposeVolume("SFXVolume", *mixer->AddGroup("SFX"));
    mixer->ExposeVolume("MusicVolume", *mixer->AddGroup("Music"));
    {
      World::BuildScope scope(world);
      GameObject* panel = GameObject::Create("SettingPanel");
      settings = panel->AddComponent<SettingPanel>();
      settings->audioMixer = mixer;
      settings->soundSlider = GameObject::Create("SoundSlider", panel->transform())->AddComponent<Slider>();
      settings->musicSlider = GameObject::Create("MusicSlider", panel->transform())->AddComponent<Slider>();
      settings->soundPercentText = MakeText("SoundPercent", panel->transform());
      settings->musicPercentText = MakeText("MusicPercent", panel->transform());
      settings->vibroButton = MakeButton("VibroBtn", panel->transform());
      settings->vibroOnIcon = GameObject::Create("On", panel->transform());
      settings->vibroOffIcon = GameObject::Create("Off", panel->transform());
      settings->Panel = panel;
    }
    world.Tick(kFrame);
  }
  float Db(const char* parameter) const {
    // If GetFloat left db unwritten, 1234 would fail the decibel comparisons instead of passing as
    // a believable 0 dB.
    float db = 1234;
    mixer->GetFloat(parameter, db);
    return db;
  }
  // Closes the scene and opens it again from the store, as the next menu visit does.
  void Reopen() {
    world.DestroySceneObjects();
    Open();
  }
};

TEST(SettingPanelRules, DecibelsAndPercentLabels) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Decibels are 20 * log10(value), so 0.5 gives about -6.02 and 0.0001 gives -80. That is also
  // the floor: 0.00005 would come to about -86, and zero, negative and NaN inputs have no usable
  // logarithm, yet they too must yield -80.
  struct Db {
    float value, db;
  } dbs[] = {{1, 0}, {0.5f, -6.0206f}, {0.1f, -20}, {0.0001f, -80}, {0.00005f, -80}, {0, -80}, {-1, -80}, {nan, -80}};
  for (const Db& c : dbs) EXPECT_NEAR(SettingPanel::LinearToDb(c.value), c.db, 1e-3) << c.value;
  // Halves round to the even neighbour: 0.125 is 12.5 and becomes 12%, while 0.375 is 37.5 and
  // becomes 38%.
  struct Percent {
    float value;
    const char* text;
  } percents[] = {{0.5f, "50%"}, {0.125f, "12%"}, {0.375f, "38%"}, {0, "0%"}, {1, "100%"}, {0.004f, "0%"}};
  for (const Percent& c : percents) EXPECT_EQ(SettingPanel::PercentText(c.value), c.text) << c.value;
}

TEST_F(SettingPanelTest, AFreshStoreStartsFullWithoutWritingAnything) {
  Open();
  EXPECT_FLOAT_EQ(settings->soundSlider->value(), 1);
  EXPECT_FLOAT_EQ(settings->musicSlider->value(), 1);
  EXPECT_FLOAT_EQ(Db("SFXVolume"), 0);
  EXPECT_FLOAT_EQ(Db("MusicVolume"), 0);
  EXPECT_EQ(settings->soundPercentText->text, "100%");
  EXPECT_FALSE(PlayerPrefs::HasKey("Volume"));
  EXPECT_FALSE(PlayerPrefs::HasKey("IsMusicOn"));
  EXPECT_TRUE(settings->vibroOnIcon->activeSelf());
  EXPECT_FALSE(settings->vibroOffIcon->activeSelf());
}

TEST_F(SettingPanelTest, OnlyWhetherMusicIsOnIsKept) {
  // Only on or off survives: 0.4 comes back as 1, whereas 0.01 and 0.005 count as off and come
  // back as 0. The store is not reset between cases, so the second one starts from a slider
  // restored to 0.
  struct Case {
    float moved;
    float restored;
    float restoredDb;
  } cases[] = {{0.005f, 0, -80}, {0.4f, 1, 0}, {0.01f, 0, -80}};
  for (const Case& c : cases) {
    Open();
    settings->musicSlider->SetValue(c.moved);
    EXPECT_NEAR(Db("MusicVolume"), SettingPanel::LinearToDb(c.moved), 1e-4);
    Reopen();
    EXPECT_FLOAT_EQ(settings->musicSlider->value(), c.restored) << c.moved;
    EXPECT_FLOAT_EQ(Db("MusicVolume"), c.restoredDb) << c.moved;
    world.DestroySceneObjects();
  }
}

TEST_F(SettingPanelTest, TheSoundSliderIsKeptAndABadStoredValueFallsBackIntoRange) {
  Open();
  settings->soundSlider->SetValue(0.125f);
  EXPECT_EQ(settings->soundPercentText->text, "12%");
  EXPECT_NEAR(Db("SFXVolume"), 20 * std::log10(0.125f), 1e-4);
  Reopen();
  EXPECT_FLOAT_EQ(settings->soundSlider->value(), 0.125f);

  // Stored numbers outside 0 to 1 are pulled to the nearer end, 7 to 1 and -3 to 0; NaN has no
  // nearer end and comes back as 1.
  struct Case {
    float stored, slider;
  } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 1}, {7, 1}, {-3, 0}};
  for (const Case& c : cases) {
    PlayerPrefs::SetFloat("Volume", c.stored);
    Reopen();
    EXPECT_FLOAT_EQ(settings->soundSlider->value(), c.slider) << c.stored;
    EXPECT_FALSE(std::isnan(Db("SFXVolume")));
  }
}

TEST_F(SettingPanelTest, TwoVibrationClicksVibrateOnceAndEndWhereTheyStarted) {
  Open();
  // Vibration starts on, so the first click turns it off without vibrating and the second turns it
  // on with a single vibration.
  settings->vibroButton->Press();
  EXPECT_EQ(OnDisk("VibrationOn"), 0) << "flushed";
  EXPECT_TRUE(settings->vibroOffIcon->activeSelf());
  EXPECT_EQ(Handheld::vibrationCount(), 0);
  settings->vibroButton->Press();
  EXPECT_EQ(OnDisk("VibrationOn"), 1);
  EXPECT_EQ(Handheld::vibrationCount(), 1);
  EXPECT_TRUE(settings->vibroOnIcon->activeSelf());
}

TEST_F(SettingPanelTest, InAModeOpeningPausesAndClosingResumesAndInTheMenuNothingHappens) {
  Open();
  settings->Panel->SetActive(false);
  settings->ToggleSettingsPanel();  // no mode HUD: only the panel
  EXPECT_TRUE(settings->Panel->activeSelf());
  settings->OnTapHome();
  // This closes the panel again, so the first toggle with a HUD opens it and the recorded pauses
  // read true, then false.
  settings->ToggleSettingsPanel();

  std::vector<bool> paused;
  int homes = 0, restarts = 0;
  GameObject* hud = GameObject::Create("HUD");
  ModeHud::Register(*hud, {.setPaused = [&](bool p) { paused.push_back(p); },
                           .home = [&] { ++homes; },
                           .restart = [&] { ++restarts; }});
  settings->ToggleSettingsPanel();
  settings->ToggleSettingsPanel();
  settings->OnTapHome();
  settings->OnTapRestart();
  EXPECT_EQ(paused, (std::vector<bool>{true, false}));
  EXPECT_EQ(homes, 1);
  EXPECT_EQ(restarts, 1);
  // The HUD's callbacks refer to this test's local variables, so it is destroyed before they go
  // out of scope.
  world.Destroy(hud);
  world.Tick(kFrame);
}

}  // namespace
}  // namespace rr
