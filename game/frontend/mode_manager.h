#pragma once
// A lock on one choice of the menu's mode, theme or weather panels: it covers the choice,
// shows how many rewarded videos have been watched toward it ("1/3") and offers one more; the
// choice opens for good once the count under WATCHED_KEY reaches requiredVideos. Locks naming
// the same key share their count. Refreshed each time its panel is shown.
#include <string>

#include "engine/core/component.h"

namespace rr {

class Button;
class Text;

class ModeManager final : public Behaviour {
 public:
  Ref<GameObject> lockObject;
  Ref<Button> ModeButton;     // the choice's own button, clickable once open
  Ref<Button> watchAdButton;
  Ref<Text> progressText;     // "watched/required"
  int requiredVideos = 3;
  std::string WATCHED_KEY;    // integer key of the watched count (the menu's: "Mode", "Theme", "Sunny", "Snow")

  void WatchRewardAd();
  void OnRewardSuccess();
  bool IsLocked() const;

  void Start() override;
  void OnEnable() override;
  void Describe(Inspector& in) const override;

 private:
  void RefreshUI();
};

}  // namespace rr
