#pragma once
// The menu's settings: sound and music sliders (0..1) applied to the mixer in decibels, their
// percent labels, and the vibration switch. The sound slider's value is stored under "Volume";
// of the music slider only whether it is above 0.01 ("IsMusicOn"), so it comes back at 0 or 1.
// Standing in a play mode, opening and closing the panel pauses and resumes the mode, and home
// and restart go through the mode's HUD (ModeHud); in the menu they do nothing.
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace rr {

class Button;
class Slider;
class Text;

class SettingPanel final : public Behaviour {
 public:
  static constexpr const char* SFX_PARAM = "SFXVolume";
  static constexpr const char* MUSIC_PARAM = "MusicVolume";
  static constexpr const char* VIBRO_KEY = "VibrationOn";

  AudioMixerPtr audioMixer;  // may be empty: values are then stored but not applied
  Ref<Slider> soundSlider;
  Ref<Slider> musicSlider;
  Ref<Text> soundPercentText;
  Ref<Text> musicPercentText;
  Ref<Button> vibroButton;
  Ref<GameObject> vibroOnIcon;
  Ref<GameObject> vibroOffIcon;
  Ref<GameObject> Panel;

  void ToggleSettingsPanel();
  void OnTapHome();
  void OnTapRestart();

  // −80 dB at or below 0.0001 (and for values that are not numbers), else 20·log10(value).
  static float LinearToDb(float value);
  // "12%" for 0.125: value × 100 rounded half to even.
  static std::string PercentText(float value);

  void Start() override;
  void Describe(Inspector& in) const override;

 private:
  static void UpdateText(const Ref<Text>& text, float value);
  void InitSliders();
  void OnSoundChanged(float value);
  void OnMusicChanged(float value);
  void ApplySound(float value);
  void ApplyMusic(float value);
  void InitVibration();
  void UpdateVibroUI(bool on);

  bool vibrationOn_ = true;
};

}  // namespace rr
