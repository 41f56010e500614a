/*
 * Shows a full-screen test ad made of engine widgets and reports how it ended. Present resets the
 * state and builds the sheet; the buttons merely set flags, and Poll, called once a frame, counts
 * down, rewrites the label and turns the flags or a scripted answer into a result. An end result
 * tears the sheet down, so it is reported once and later polls return Failed until the next
 * Present.
 */
#include "runtime/test_ad_presenter.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace rr {
namespace {

Text* Label(RectTransform* parent, const char* name, const std::string& text, int size, Vector2 anchor, Vector2 pos,
            Vector2 sizeDelta) {
  RectTransform* r = RectTransform::Create(name, parent);
  r->SetAnchors(anchor, anchor);
  r->SetAnchoredPosition(pos);
  r->SetSizeDelta(sizeDelta);
  auto* t = r->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = Color::white();
  // Labels let taps through, so a press on the X reaches the Close button under it.
  t->raycastTarget = false;
  return t;
}

// A rewarded video counts down to its reward; other ads only to their end.
std::string CountdownText(bool rewarded, float left) {
  char whole[48];  // any float's ceiling in full, 3.4e38 included
  // Rounding up keeps a second on show until it has fully passed: 2.1 left reads 3 s, and 0.2
  // still reads 1 s.
  std::snprintf(whole, sizeof whole, "%.0f", std::ceil(static_cast<double>(left)));
  const std::string seconds = std::string(whole) + " s";
  if (rewarded) return left > 0 ? "Reward in " + seconds : "Reward earned: close the ad";
  return left > 0 ? "Ad ends in " + seconds : "Close the ad";
}

}  // namespace

TestAdPresenter::~TestAdPresenter() { TearDown(); }

// An ad still on show is replaced without a result. Answers and presses from before this call are
// forgotten, so a script has to answer after Present.
void TestAdPresenter::Present(const FullScreenAd& ad) {
  TearDown();
  showing_ = true;
  closePressed_ = clicked_ = answered_ = false;
  left_ = ad.countdownSeconds;
  rewarded_ = ad.rewarded;
  Build(ad);
}

void TestAdPresenter::Build(const FullScreenAd& ad) {
  World::BuildScope scope(World::Current());
  RectTransform* root = RectTransform::Create("TestAdOverlay");
  DontDestroyOnLoad(root->gameObject());
  auto* canvas = root->gameObject()->AddComponent<Canvas>();
  canvas->sortingOrder = 32000;
  // A plain backing under the sheet: the sheet takes taps, so it is drawn with rounded corners.
  RectTransform* backing = RectTransform::Create("Backing", root);
  backing->Stretch();
  backing->gameObject()->AddComponent<Image>()->color = Color(0.05f, 0.05f, 0.08f, 1);
  RectTransform* sheet = RectTransform::Create("Sheet", root);
  sheet->Stretch();
  auto* sheetImage = sheet->gameObject()->AddComponent<Image>();
  sheetImage->color = Color(0.05f, 0.05f, 0.08f, 1);  // nothing of the game shows through
  // The listener holds this presenter's address, which is why the destructor has to destroy the
  // widgets.
  sheet->gameObject()->AddComponent<Button>()->onClick.AddPersistentListener([this] { clicked_ = true; });
  Label(sheet, "Label", ad.label.empty() ? "Test Ad" : ad.label, 110, {0.5f, 0.6f}, {0, 0}, {2400, 200});
  Label(sheet, "Unit", ad.adUnitId, 48, {0.5f, 0.48f}, {0, 0}, {2400, 80});
  Label(sheet, "Countdown", "", 64, {0.5f, 0.35f}, {0, 0}, {2000, 100});
  RectTransform* close = RectTransform::Create("Close", sheet);
  close->SetAnchors({1, 1}, {1, 1});
  close->SetPivot({1, 1});
  close->SetAnchoredPosition({-60, -60});
  close->SetSizeDelta({180, 180});
  auto* closeImage = close->gameObject()->AddComponent<Image>();
  closeImage->sprite = "circle";
  closeImage->color = Color(0.9f, 0.9f, 0.9f, 1);
  close->gameObject()->AddComponent<Button>()->onClick.AddPersistentListener([this] { closePressed_ = true; });
  Text* x = Label(close, "X", "X", 90, {0.5f, 0.5f}, {0, 0}, {180, 180});
  x->color = Color(0.1f, 0.1f, 0.1f, 1);
  root_ = root->gameObject();
}

void TestAdPresenter::TearDown() {
  if (GameObject* g = root_.get()) Destroy(g);
  root_.reset();
  showing_ = false;
}

void TestAdPresenter::Answer(script::Ad::Answer answer) {
  answered_ = true;
  answer_ = answer;
}

// A scripted answer outranks the buttons, and Close outranks a tap on the sheet when both come in
// the same frame.
AdPresentation TestAdPresenter::Poll(float dt) {
  if (!showing_) return AdPresentation::Failed;
  left_ = std::max(0.0f, left_ - dt);
  // The countdown runs on even if the widgets are gone, so a scripted answer can still end the ad.
  if (GameObject* g = root_.get())
    if (Transform* t = g->transform()->Find("Sheet/Countdown"))
      if (auto* text = t->gameObject()->GetComponent<Text>())
        text->text = CountdownText(rewarded_, left_);
  AdPresentation result = AdPresentation::Showing;
  // Fail and Close end the ad at once. Watch waits for the countdown: with 3 s left the result
  // stays Showing until left_ reaches 0.
  if (answered_) {
    if (answer_ == script::Ad::Answer::Fail) result = AdPresentation::Failed;
    else if (answer_ == script::Ad::Answer::Close) result = AdPresentation::Closed;
    else if (left_ <= 0) result = AdPresentation::Watched;
  } else if (closePressed_) {
    result = left_ <= 0 ? AdPresentation::Watched : AdPresentation::Closed;
  } else if (clicked_) {
    // A tap is reported once and leaves the ad up, so it can be tapped again or closed later.
    clicked_ = false;
    return AdPresentation::Clicked;
  }
  if (result != AdPresentation::Showing) TearDown();
  return result;
}

}  // namespace rr
