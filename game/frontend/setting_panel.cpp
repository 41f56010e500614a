/*
 * Loads the stored sound, music and vibration values into the controls once, at Start, and from
 * then on each control's listener writes the store and refreshes its own label or icons. The two
 * slider values also pass through LinearToDb on their way to the mixer. Opening and closing is
 * separate from this: it flips the panel object's active flag and tells ModeHud to pause or
 * resume.
 */
#include "game/frontend/setting_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/platform/handheld.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/foundation/mode_hud.h"
#include "game/foundation/pref_manager.h"

namespace rr {
namespace {

void ClickSound() {
  if (GameSfxManager* sfx = GameSfxManager::Instance.get()) sfx->PlayRandom();
}

// A stored volume that is not a number, or lies outside 0..1, reads as its nearest sound value.
float SaneVolume(float v) { return std::isnan(v) ? PrefManager::DEFAULT_VOLUME : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

float SettingPanel::LinearToDb(float value) {
  // Written as a negated test because a NaN fails every comparison and so lands here as well. The
  // floor also keeps 0 away from log10, which would give minus infinity. Above it, 1 gives 0 dB,
  // 0.5 about -6 dB and 0.1 gives -20 dB.
  if (!(value > 0.0001f)) return -80.0f;
  return 20.0f * std::log10(value);
}

std::string SettingPanel::PercentText(float value) {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  const double percent = std::nearbyint(static_cast<double>(value) * 100.0);
  // An infinite or NaN percent cannot be converted to an integer with a defined result, so it
  // prints as 0%. A value of 0.375 gives 37.5 and prints as 38%.
  return std::to_string(static_cast<long long>(std::isfinite(percent) ? percent : 0)) + "%";
}

void SettingPanel::UpdateText(const Ref<Text>& text, float value) {
  if (Text* t = text.get()) t->text = PercentText(value);
}

void SettingPanel::Start() {
  InitSliders();
  InitVibration();
}

void SettingPanel::InitSliders() {
  const float sound = SaneVolume(PrefManager::Volume());
  const float music = PrefManager::IsMusicOn() ? 1.0f : 0.0f;
  if (Slider* s = soundSlider.get()) s->SetValueWithoutNotify(sound);
  if (Slider* s = musicSlider.get()) s->SetValueWithoutNotify(music);
  // The sliders were set silently, so no listener passes these values on; without the direct calls
  // the mixer would keep whatever levels it had.
  ApplySound(sound);
  ApplyMusic(music);
  // The labels show the starting values too, so the panel never opens with blank percents.
  UpdateText(soundPercentText, sound);
  UpdateText(musicPercentText, music);
  // After the initial values, so setting them writes nothing to the store.
  if (Slider* s = soundSlider.get()) s->onValueChanged.AddListener(this, [this](float v) { OnSoundChanged(v); });
  if (Slider* s = musicSlider.get()) s->onValueChanged.AddListener(this, [this](float v) { OnMusicChanged(v); });
}

void SettingPanel::OnSoundChanged(float value) {
  PrefManager::SetVolume(value);
  ApplySound(value);
  UpdateText(soundPercentText, value);
}

void SettingPanel::OnMusicChanged(float value) {
  // The store keeps only on or off, while the mixer gets the exact value: 0.3 is saved as on and
  // plays at about -10 dB.
  PrefManager::SetIsMusicOn(value > 0.01f);
  ApplyMusic(value);
  UpdateText(musicPercentText, value);
}

void SettingPanel::ApplySound(float value) {
  if (audioMixer) audioMixer->SetFloat(SFX_PARAM, LinearToDb(value));
}

void SettingPanel::ApplyMusic(float value) {
  if (audioMixer) audioMixer->SetFloat(MUSIC_PARAM, LinearToDb(value));
}

void SettingPanel::InitVibration() {
  // A missing key means on; a stored value other than 1 means off.
  vibrationOn_ = PlayerPrefs::GetInt(VIBRO_KEY, 1) == 1;
  UpdateVibroUI(vibrationOn_);
  if (Button* b = vibroButton.get())
    b->onClick.AddListener(this, [this] {
      // Flipped first, because the store, the icons and the sample buzz below all follow the new
      // state. The buzz comes only when vibration has just been turned on.
      vibrationOn_ = !vibrationOn_;
      PlayerPrefs::SetInt(VIBRO_KEY, vibrationOn_ ? 1 : 0);
      PlayerPrefs::Save();
      UpdateVibroUI(vibrationOn_);
      if (vibrationOn_) Handheld::Vibrate();
      ClickSound();
    });
}

void SettingPanel::UpdateVibroUI(bool on) {
  if (GameObject* g = vibroOnIcon.get()) g->SetActive(on);
  if (GameObject* g = vibroOffIcon.get()) g->SetActive(!on);
}

void SettingPanel::ToggleSettingsPanel() {
  GameObject* panel = Panel.get();
  // Read before SetActive changes it, since the panel and the pause are both set to its opposite:
  // opening pauses and closing resumes.
  const bool wasOpen = panel && panel->activeSelf();
  if (panel) panel->SetActive(!wasOpen);
  ModeHud::SetPaused(!wasOpen);
  ClickSound();
}

void SettingPanel::OnTapHome() { ModeHud::Home(); }
void SettingPanel::OnTapRestart() { ModeHud::Restart(); }

void SettingPanel::Describe(Inspector& in) const {
  in.Field("SFX_PARAM", SFX_PARAM);
  in.Field("MUSIC_PARAM", MUSIC_PARAM);
  in.Field("audioMixer", audioMixer ? audioMixer->name() : std::string());
  in.Field("soundSlider", soundSlider);
  in.Field("musicSlider", musicSlider);
  in.Field("soundPercentText", soundPercentText);
  in.Field("musicPercentText", musicPercentText);
  in.Field("vibroButton", vibroButton);
  in.Field("vibroOnIcon", vibroOnIcon);
  in.Field("vibroOffIcon", vibroOffIcon);
  in.Field("Panel", Panel);
  in.Field("VIBRO_KEY", VIBRO_KEY);
  in.Field("vibrationOn", vibrationOn_);
}

}  // namespace rr
