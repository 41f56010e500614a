/*
 * Builds pieces of menu UI under a transform the caller gives, and hands back the part the caller
 * goes on with: a box to fill, a control to wire, or an object to show and hide. Layout goes
 * through the shared widget helpers, with each place given as anchor, offset and size. Lock works
 * on a button that already exists, such as one from Card, and adds its cover and a second button
 * as children of it.
 */
#include "scenes/frontend/menu_widgets.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/frontend/mode_manager.h"
#include "scenes/frontend/frontend_services.h"

namespace rr::frontend {

// Two objects matter here: panelOut receives the full-screen panel, the one to show or hide, while
// the returned box is the parent for the content. Pass null for panelOut if the panel itself isn't
// needed.
Transform* TitledPanel(const std::string& name, Transform* top, const std::string& title, Vector2 boxSize,
                       GameObject** panelOut) {
  RectTransform* panel = widgets::FullScreen(name, top);
  Image* box = widgets::Panel("Box", panel->transform(), {{0.5f, 0.5f}, {0, -60}, boxSize}, kPanel);
  widgets::Label("Title", box->transform(), {{0.5f, 1}, {0, -90}, {boxSize.x - 200, 130}}, title, 92, kGold);
  if (panelOut) *panelOut = panel->gameObject();
  return box->transform();
}

Button* Card(const std::string& name, Transform* parent, const WidgetPlace& place, const std::string& label,
             const std::string& blurb, Color color) {
  Button* card = widgets::MakeButton(name, parent, place, "", color, 80);
  Text* headline = widgets::LabelOf(card);
  headline->text = label;
  headline->fontSize = 84;
  if (!blurb.empty()) {
    RectTransform* rt = headline->gameObject()->GetComponent<RectTransform>();
    // Only a card with a blurb gives up its lower part. On a card 400 high the headline's anchors
    // start at 180, while the blurb, centred at 112 and 120 high, reaches up to 172, so the two
    // don't overlap.
    rt->SetAnchors({0, 0.45f}, {1, 1});
    Text* line = widgets::Label("Blurb", card->transform(), {{0.5f, 0.28f}, {0, 0}, {place.size.x - 60, 120}}, blurb, 48,
                                Color(1, 1, 1, 0.9f));
    line->wrap = true;
  }
  return card;
}

ModeManager* Lock(Button* card, const std::string& key, int requiredVideos) {
  auto* lock = card->gameObject()->AddComponent<ModeManager>();
  RectTransform* cover = widgets::FullScreen("Lock", card->transform());
  cover->gameObject()->AddComponent<Image>()->color = Color(0.05f, 0.05f, 0.08f, 0.78f);
  widgets::Label("Padlock", cover->transform(), {{0.5f, 0.53f}, {0, 0}, {600, 100}}, "LOCKED", 56, Color::white());
  lock->lockObject = cover->gameObject();
  // The video button and the counter are children of the card, not of the cover, so hiding
  // lockObject alone leaves them on screen; that is why the lock holds each of them separately.
  Button* watch = widgets::MakeButton("WatchBtn", card->transform(), {{0.5f, 0.32f}, {0, 0}, {420, 130}}, "WATCH AD",
                                      kGreen, 52);
  lock->watchAdButton = watch;
  lock->progressText = widgets::Label("Progress", card->transform(), {{0.5f, 0.1f}, {0, 0}, {400, 90}}, "0/3", 56, kGold);
  lock->ModeButton = card;
  lock->requiredVideos = requiredVideos;
  lock->WATCHED_KEY = key;
  return lock;
}

Button* BackButton(Transform* box, const std::string& label) {
  return widgets::MakeButton("BackBtn", box, {{0, 1}, {190, -90}, {300, 130}}, label, kGrey, 56);
}

Slider* MakeSlider(const std::string& name, Transform* parent, const WidgetPlace& place, Color fill) {
  RectTransform* rt = widgets::Widget(name, parent, place);
  rt->gameObject()->AddComponent<Image>()->color = kGrey;  // the track takes the pointer
  RectTransform* area = widgets::FullScreen("Fill Area", rt->transform());
  RectTransform* fillRect = widgets::FullScreen("Fill", area->transform());
  Image* fillImage = fillRect->gameObject()->AddComponent<Image>();
  fillImage->color = fill;
  fillImage->raycastTarget = false;
  // The knob is a square 1.6 times the track's height, so a track 50 high gets a knob of 80 that
  // stands out above and below it.
  RectTransform* handle = widgets::Widget("Handle", rt->transform(), {{0, 0.5f}, {0, 0}, {place.size.y * 1.6f, place.size.y * 1.6f}});
  Image* knob = handle->gameObject()->AddComponent<Image>();
  knob->sprite = "knob";
  knob->color = Color::white();
  knob->raycastTarget = false;
  // The slider sits on the track's object because the fill and the knob let the pointer through.
  auto* slider = rt->gameObject()->AddComponent<Slider>();
  slider->fillRect = fillRect;
  slider->handleRect = handle;
  return slider;
}

GameObject* Badge(Button* button, const std::string& text) {
  // The centre lies 20 inside the corner and the dot is 90 wide, so it overhangs the button by 25
  // on both sides.
  Image* dot = widgets::Panel("Badge", button->transform(), {{1, 1}, {-20, -20}, {90, 90}}, kRed);
  dot->sprite = "dot";
  dot->raycastTarget = false;
  widgets::Label("Label", dot->transform(), {{0.5f, 0.5f}, {0, 0}, {90, 90}}, text, 60, Color::white());
  return dot->gameObject();
}

}  // namespace rr::frontend
