#pragma once
// Put on a screen that shows ads: half a second after the screen opens (the component is
// enabled) it asks the ad service for the adaptive banner at the top, the medium rectangle at
// the bottom left and an interstitial, as its switches say. When the screen closes it hides the
// medium rectangle (the adaptive banner stays) and drops a request not yet made, so a screen
// closed within the half second asks for nothing. The switches come from the scene.
#include "engine/core/component.h"

namespace rr {

class MedBannerManager final : public Behaviour {
 public:
  bool AdaptiveBannerOnTop = false;
  bool MedBannerOnBottomLeft = false;
  bool ShowInterstitial = false;

  static constexpr float ShowDelay = 0.5f;  // seconds of game time after the screen opens

  void OnEnable() override;
  void OnDisable() override;
  void Describe(Inspector& in) const override;

 private:
  void ShowBanner();
};

}  // namespace rr
