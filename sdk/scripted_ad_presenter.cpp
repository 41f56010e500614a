/*
 * Plays one ad at a time from scripted answers: Present takes the oldest queued answer, and Poll
 * adds up time and applies that answer until the ad ends.
 */
#include "sdk/scripted_ad_presenter.h"

namespace rr {

void ScriptedAdPresenter::Answer(PresenterAnswer answer) {
  if (showing_ && !answer_)
    answer_ = answer;
  else
    queued_.push_back(answer);
}

void ScriptedAdPresenter::Present(const FullScreenAd& ad) {
  showing_ = ad;
  shownSeconds_ = 0;
  pendingClick_ = false;
  ++presentedCount_;
  answer_.reset();
  if (!queued_.empty()) {
    answer_ = queued_.front();
    queued_.pop_front();
  }
}

AdPresentation ScriptedAdPresenter::Poll(float dt) {
  if (!showing_) return AdPresentation::Failed;
  shownSeconds_ += dt > 0 ? dt : 0;
  // A click uses up this poll, so even a Close answer takes effect at the next one.
  if (pendingClick_) {
    pendingClick_ = false;
    return AdPresentation::Clicked;
  }
  const PresenterAnswer answer = answer_ ? *answer_ : defaultAnswer_;
  AdPresentation result = AdPresentation::Showing;
  switch (answer) {
    case PresenterAnswer::Watch:
      // With a 5 second countdown, polls of 0, 2 and 3 seconds end the ad at the third.
      if (shownSeconds_ >= showing_->countdownSeconds) result = AdPresentation::Watched;
      break;
    case PresenterAnswer::Close: result = AdPresentation::Closed; break;
    case PresenterAnswer::Fail: result = AdPresentation::Failed; break;
    case PresenterAnswer::Wait: break;
  }
  if (result != AdPresentation::Showing) {
    showing_.reset();
    answer_.reset();
  }
  return result;
}

}  // namespace rr
