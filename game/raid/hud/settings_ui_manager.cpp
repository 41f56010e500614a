/*
 * Keeps the settings toggles, their stored preferences and the audio mixer in step. Start passes
 * each toggle to SetUpToggle, which reads the preference, shows the matching icon, applies the
 * setting and hooks up the button; a click then flips the stored value and repeats the same two
 * steps through ShowIcons and ApplySetting. The preference is the single source of the on/off
 * state, as no copy is kept in memory. Showing or hiding the panel also drives the HUD's game
 * state.
 */
#include "game/raid/hud/settings_ui_manager.h"

#include "engine/core/game_object.h"
#include "engine/platform/handheld.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/button.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/raid/hud/ui_manager.h"

namespace rr {

namespace {
void ButtonClickSound() {
  if (GameSfxManager* sfx = GameSfxManager::Instance.get()) sfx->PlayRandom();
}
}  // namespace

void SettingsUIManager::Start() {
  for (const ToggleGroup& toggle : toggles) SetUpToggle(toggle);
}

bool SettingsUIManager::IsOn(const ToggleGroup& toggle) { return PlayerPrefs::GetInt(toggle.type, 1) == 1; }

void SettingsUIManager::SetUpToggle(const ToggleGroup& toggle) {
  bool isOn = IsOn(toggle);
  ShowIcons(toggle, isOn);
  ApplySetting(toggle.type, isOn);
  if (Button* button = toggle.button.get()) {
    // The handler keeps its own copy of the entry: the list may be edited later.
    button->onClick.AddListener(this, [this, entry = toggle] { OnToggleClicked(entry); });
  }
}

void SettingsUIManager::OnToggleClicked(const ToggleGroup& toggle) {
  // The new state is the opposite of what is stored, not of what the icons show. A stored 1 or an
  // absent key reads as on, so the first click writes 0.
  bool isOn = !IsOn(toggle);
  PlayerPrefs::SetInt(toggle.type, isOn ? 1 : 0);
  PlayerPrefs::Save();
  ShowIcons(toggle, isOn);
  ApplySetting(toggle.type, isOn);
}

void SettingsUIManager::ShowIcons(const ToggleGroup& toggle, bool isOn) {
  if (GameObject* on = toggle.onIcon.get()) on->SetActive(isOn);
  if (GameObject* off = toggle.offIcon.get()) off->SetActive(!isOn);
  ButtonClickSound();
}

void SettingsUIManager::ApplySetting(const std::string& type, bool isOn) {
  if (type == "Vibration") {
    // Vibration is also written under VibrationKey, besides the toggle's own type key.
    PlayerPrefs::SetInt(VibrationKey, isOn ? 1 : 0);
    if (isOn) Handheld::Vibrate();
  } else if (type == "Sound") {
    // The mixer works in decibels: 0 leaves the level unchanged, and -80 scales the amplitude to
    // one ten-thousandth, which is practically silent.
    if (audioMixer) audioMixer->SetFloat(SFXVolParam, isOn ? OnDb : OffDb);
  } else if (type == "Music") {
    if (audioMixer) audioMixer->SetFloat(MusicVolParam, isOn ? OnDb : OffDb);
  }
}

void SettingsUIManager::ToggleSettingsPanel() {
  ButtonClickSound();
  GameObject* panel = SettingPanel.get();
  if (!panel) return;
  // Read before the panel changes, so shown is the new visibility and also picks the game state.
  // Without a panel the state is left alone.
  bool shown = !panel->activeSelf();
  panel->SetActive(shown);
  if (UiManager* hud = UiManager::Instance()) hud->SetGameState(shown ? GameState::Paused : GameState::Playing);
}

void SettingsUIManager::OnTapHome() {
  if (UiManager* hud = UiManager::Instance()) hud->OnTapHome();
}

void SettingsUIManager::OnTapRestart() {
  if (UiManager* hud = UiManager::Instance()) hud->OnTapRestart();
}

void SettingsUIManager::Describe(Inspector& in) const {
  in.BeginArray("toggles");
  for (const ToggleGroup& t : toggles) {
    in.BeginObject("");
    in.Field("type", t.type);
    in.Field("isOn", IsOn(t));
    in.Field("button", t.button);
    in.Field("onIcon", t.onIcon);
    in.Field("offIcon", t.offIcon);
    in.EndObject();
  }
  in.EndArray();
  in.Field("audioMixer", audioMixer ? audioMixer->name() : std::string());
  in.Field("SettingPanel", SettingPanel);
  in.Field("settingPanelShown", SettingPanel && SettingPanel->activeSelf());
}

}  // namespace rr
