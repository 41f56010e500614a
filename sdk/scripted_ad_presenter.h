#pragma once
// A presenter driven by answers instead of a user: the headless runner's "ad watch|close|fail"
// and tests. An answer goes to the ad on screen if it has none yet, otherwise it waits for the
// next ad. Watch ends the ad when its countdown has run out; Close and Fail end it at once.
// An ad with no answer gets the default one (Watch unless told otherwise; Wait holds it until
// an answer comes).
#include <deque>
#include <optional>

#include "sdk/ad_network_settings.h"
#include "sdk/full_screen_ad_presenter.h"

namespace rr {

class ScriptedAdPresenter : public FullScreenAdPresenter {
 public:
  void Answer(PresenterAnswer answer);
  void SetDefaultAnswer(PresenterAnswer answer) { defaultAnswer_ = answer; }
  // The ad on screen reports one click at the next poll.
  void Click() { pendingClick_ = true; }

  bool isShowing() const { return showing_.has_value(); }
  const FullScreenAd* showing() const { return showing_ ? &*showing_ : nullptr; }
  int presentedCount() const { return presentedCount_; }
  std::size_t queuedAnswers() const { return queued_.size(); }

  void Present(const FullScreenAd& ad) override;
  AdPresentation Poll(float unscaledDeltaTime) override;

 private:
  std::optional<FullScreenAd> showing_;
  std::optional<PresenterAnswer> answer_;  // of the ad on screen
  std::deque<PresenterAnswer> queued_;
  PresenterAnswer defaultAnswer_ = PresenterAnswer::Watch;
  float shownSeconds_ = 0;
  int presentedCount_ = 0;
  bool pendingClick_ = false;
};

}  // namespace rr
