/*
 * Checks that the sound, music and vibration toggles load their stored state, show the matching
 * icon and drive the mixer or the vibration, and that the settings panel pauses the run.
 * BuildSettings adds the settings object on top of the running HUD but does not tick afterwards,
 * so the tests tick one frame to let the stored states apply before they look at them.
 */
#include "game/raid/hud/settings_ui_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/ui/button.h"
#include "tests/game/raid/hud/hud_fixture.h"

namespace rr {
namespace {

class SettingsTest : public test::HudTest {
 protected:
  AudioMixerPtr mixer;
  SettingsUIManager* settings = nullptr;
  GameObject* panel = nullptr;

  // Without a mixer the pointer stays null and is handed on as it is; Db must not be called then,
  // because it dereferences the mixer. Toggles are added in the order Sound 0, Music 1, Vibration
  // 2, which are the indexes the tests use.
  void BuildSettings(bool withMixer = true) {
    Build();
    if (withMixer) {
      mixer = AudioMixer::Create("GameMixer");
      mixer->ExposeVolume("SFXVolume", *mixer->AddGroup("SFX"));
      mixer->ExposeVolume("MusicVolume", *mixer->AddGroup("Music"));
    }
    World::BuildScope scope(world);
    settings = GameObject::Create("SettingsUIManager")->AddComponent<SettingsUIManager>();
    settings->audioMixer = mixer;
    for (const char* type : {"Sound", "Music", "Vibration"}) {
      Button* button = MakeButton((std::string(type) + "Btn").c_str());
      GameObject* on = GameObject::Create("onIcon", button->transform());
      GameObject* off = GameObject::Create("offIcon", button->transform());
      settings->toggles.push_back({type, button, on, off});
    }
    panel = GameObject::Create("SettingPanel");
    panel->SetActive(false);
    settings->SettingPanel = panel;
  }
  float Db(const char* parameter) const {
    // The odd start value matches neither 0 dB nor -80 dB, so a parameter that GetFloat leaves
    // unwritten fails the check.
    float db = 1234;
    mixer->GetFloat(parameter, db);
    return db;
  }
  Button* ButtonOf(int i) const { return settings->toggles[i].button.get(); }
  bool OnShown(int i) const { return settings->toggles[i].onIcon->activeSelf(); }
  bool OffShown(int i) const { return settings->toggles[i].offIcon->activeSelf(); }
};

TEST_F(SettingsTest, AFreshStoreStartsWithEverythingOnAndVibratesOnce) {
  BuildSettings();
  world.Tick(kFrame);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(OnShown(i));
    EXPECT_FALSE(OffShown(i));
  }
  EXPECT_FLOAT_EQ(Db("SFXVolume"), 0.0f);
  EXPECT_FLOAT_EQ(Db("MusicVolume"), 0.0f);
  // The default of -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(PlayerPrefs::GetInt("VibrationOn", -1), 1);
  EXPECT_EQ(Handheld::vibrationCount(), 1);
}

TEST_F(SettingsTest, StoredOffStatesAreAppliedAtStart) {
  // The keys are stored before the build because the start reads them.
  PlayerPrefs::SetInt("Sound", 0);
  PlayerPrefs::SetInt("Music", 2);  // anything but 1 reads as off
  PlayerPrefs::SetInt("Vibration", 0);
  BuildSettings();
  world.Tick(kFrame);
  EXPECT_FLOAT_EQ(Db("SFXVolume"), -80.0f);
  EXPECT_FLOAT_EQ(Db("MusicVolume"), -80.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("VibrationOn", -1), 0);
  EXPECT_EQ(Handheld::vibrationCount(), 0);
  EXPECT_TRUE(OffShown(1));
}

TEST_F(SettingsTest, ClickingFlipsTheStoredStateAndAppliesIt) {
  BuildSettings();
  world.Tick(kFrame);
  struct Case {
    int toggle;
    const char* key;
  } cases[] = {{0, "Sound"}, {1, "Music"}, {2, "Vibration"}};
  // Two presses bring each toggle back to on, so the vibration count below is 1 from the start
  // plus 1 from the second press; switching off adds none.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(ButtonOf(c.toggle)->Press());
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0);
    EXPECT_FALSE(OnShown(c.toggle));
    EXPECT_TRUE(OffShown(c.toggle));
    ButtonOf(c.toggle)->Press();
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 1);
    EXPECT_TRUE(OnShown(c.toggle));
  }
  // One more press leaves only the sound off, which shows that the two volumes are set
  // independently.
  ButtonOf(0)->Press();
  EXPECT_FLOAT_EQ(Db("SFXVolume"), -80.0f);
  EXPECT_FLOAT_EQ(Db("MusicVolume"), 0.0f);
  EXPECT_EQ(Handheld::vibrationCount(), 2);  // at start, and when switched back on
}

TEST_F(SettingsTest, WithoutAMixerTheTogglesStillWork) {
  BuildSettings(false);
  world.Tick(kFrame);
  ButtonOf(0)->Press();
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);
  EXPECT_TRUE(OffShown(0));
}

TEST_F(SettingsTest, ThePanelPausesTheRunWhileShown) {
  BuildSettings();
  world.Tick(kFrame);
  settings->ToggleSettingsPanel();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(ui->GetGameState(), GameState::Paused);
  settings->ToggleSettingsPanel();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(ui->GetGameState(), GameState::Playing);
}

}  // namespace
}  // namespace rr
