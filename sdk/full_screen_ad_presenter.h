#pragma once
// Puts a full-screen ad on screen and reports what the user did with it. The desktop runtime
// shows a labelled test ad with a countdown and a close button; the headless runner and tests
// use ScriptedAdPresenter. Called on the main thread by the simulated ad network.
#include <string>

#include "sdk/ad_format.h"

namespace rr {

struct FullScreenAd {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  std::string label;              // "Test Ad: Rewarded video", shown on the ad
  float countdownSeconds = 5.0f;  // until the close button counts as a full watch
  bool rewarded = false;
};

enum class AdPresentation {
  Showing,  // still up
  Clicked,  // the user tapped the ad once; still up
  Watched,  // closed after the countdown ran out (a rewarded ad pays)
  Closed,   // closed before the countdown ran out (no reward)
  Failed,   // could not be shown, or broke while up
};

class FullScreenAdPresenter {
 public:
  virtual ~FullScreenAdPresenter() = default;
  // The ad takes the screen. At most one ad is up at a time.
  virtual void Present(const FullScreenAd& ad) = 0;
  // Once per frame while the ad is up, first in the frame it was presented (with 0), with the
  // frame's unscaled seconds. Watched, Closed and Failed end the ad; it is not polled again.
  virtual AdPresentation Poll(float unscaledDeltaTime) = 0;
};

}  // namespace rr
