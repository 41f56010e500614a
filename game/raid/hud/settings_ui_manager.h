#pragma once
// The raid's settings panel: on/off toggles for sound, music and vibration, each stored under
// its type as 1 or 0 (absent reads as on) and applied at start and on every click; showing the
// panel pauses the run, hiding it resumes.
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace rr {

class Button;

class SettingsUIManager final : public Behaviour {
 public:
  static constexpr const char* MusicVolParam = "MusicVolume";
  static constexpr const char* SFXVolParam = "SFXVolume";
  static constexpr const char* VibrationKey = "VibrationOn";
  static constexpr float OnDb = 0;
  static constexpr float OffDb = -80;

  struct ToggleGroup {
    std::string type;  // the setting ("Sound", "Music", "Vibration") and its preference key
    Ref<Button> button;
    Ref<GameObject> onIcon;
    Ref<GameObject> offIcon;
  };

  std::vector<ToggleGroup> toggles;
  AudioMixerPtr audioMixer;  // may be empty: the volumes are then left alone
  Ref<GameObject> SettingPanel;

  void ToggleSettingsPanel();
  void OnTapHome();
  void OnTapRestart();

  void Start() override;
  void Describe(Inspector& in) const override;

 private:
  static bool IsOn(const ToggleGroup& toggle);
  void SetUpToggle(const ToggleGroup& toggle);
  void OnToggleClicked(const ToggleGroup& toggle);
  void ShowIcons(const ToggleGroup& toggle, bool isOn);
  void ApplySetting(const std::string& type, bool isOn);
};

}  // namespace rr
