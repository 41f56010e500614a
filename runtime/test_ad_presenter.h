#pragma once
// The window's full-screen test ad: an opaque sheet over the game with the ad's label, a
// countdown and a close button, built from the engine's own widgets on a top canvas that
// survives scene loads. Closing after the countdown counts as watched; before, as closed.
// Scripts can answer it as the headless presenter is answered.
#include "engine/core/object.h"
#include "runtime/script.h"
#include "sdk/full_screen_ad_presenter.h"

namespace rr {

class GameObject;

class TestAdPresenter final : public FullScreenAdPresenter {
 public:
  ~TestAdPresenter() override;
  void Present(const FullScreenAd& ad) override;
  AdPresentation Poll(float unscaledDeltaTime) override;
  void Answer(script::Ad::Answer answer);
  bool isShowing() const { return showing_; }

 private:
  void Build(const FullScreenAd& ad);
  void TearDown();
  bool showing_ = false;
  bool closePressed_ = false, clicked_ = false;
  bool answered_ = false;
  script::Ad::Answer answer_ = script::Ad::Answer::Watch;
  float left_ = 0;
  bool rewarded_ = false;
  Ref<GameObject> root_;
};

}  // namespace rr
