/*
 * Follows pointers from hit testing to delivered events. A point is tested against the canvases,
 * giving a list with the topmost widget first; the press then goes up from the hit widget to an
 * object that handles it, and later moves and the release belong to that press. Recorders and
 * button listeners write into one event list, so the tests check order across objects. Fixture
 * helpers drive touches frame by frame, while direct calls on the input need a world tick before
 * they count.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace rr::testing {
namespace {

class EventSystemTest : public UiTest {
 protected:
  // Turns the hits at a point into object names, in the order the event system returns them,
  // without sending any event.
  std::vector<std::string> TopFirst(Vector2 p) {
    std::vector<std::string> names;
    for (Graphic* g : world.System<EventSystem>().RaycastAll(p)) names.push_back(g->gameObject()->name);
    return names;
  }
  // Lies inside the widgets that start at the origin and span 300 or more, and at the centre of
  // those placed at (100, 100) with size 100.
  static constexpr Vector2 kCentre{150, 150};
};

TEST_F(EventSystemTest, HitsGoTopmostFirst) {
  Canvas* hud = MakeCanvas("Hud", 0);
  Canvas* popup = MakeCanvas("Popup", 10);
  Canvas* behind = MakeCanvas("Behind", -5);  // made last, but sorted under the others
  Image* panel = Widget(hud, "Panel", {0, 0, 300, 300});
  Widget(panel, "Early", {100, 100, 100, 100});
  Widget(panel, "Late", {100, 100, 100, 100});  // later sibling draws over
  Widget(popup, "Dialog", {50, 50, 200, 200});
  Widget(behind, "Backdrop", {0, 0, 2960, 1440});
  // World space puts this canvas behind all overlay ones, even with the highest sorting order, so
  // Label ends the list.
  Canvas* world3d = MakeCanvas("Label", 100);
  world3d->renderMode = RenderMode::WorldSpace;
  GameObject* camObject = GameObject::Create("Camera");
  // The tag makes this the main camera, through which the world-space canvas is seen.
  camObject->tag = Camera::kMainCameraTag;
  camObject->AddComponent<Camera>();
  world3d->rectTransform()->SetSizeDelta({1000, 1000});  // fills the view at 10 units
  world3d->transform()->SetPosition({0, 0, 10});
  world3d->gameObject()->AddComponent<Image>();

  EXPECT_EQ(TopFirst(kCentre), (std::vector<std::string>{"Dialog", "Late", "Early", "Panel", "Backdrop", "Label"}));
  EXPECT_EQ(world.System<EventSystem>().RaycastTop(kCentre)->name, "Dialog");
}

TEST_F(EventSystemTest, HiddenDisabledAndNonReceivingWidgetsLetHitsThrough) {
  Canvas* canvas = MakeCanvas();
  Widget(canvas, "Bottom", {0, 0, 300, 300});
  Image* inactive = Widget(canvas, "Inactive", {0, 0, 300, 300});
  Image* disabled = Widget(canvas, "Disabled", {0, 0, 300, 300});
  Image* ignoring = Widget(canvas, "NoRaycast", {0, 0, 300, 300});
  Image* small = Widget(canvas, "Elsewhere", {1000, 1000, 10, 10});
  // The second probe below falls exactly on this widget's position, so an edge test that accepted
  // empty rectangles would report it.
  Image* zero = Widget(canvas, "ZeroSize", {100, 100, 0, 0});
  Canvas* quiet = MakeCanvas("Quiet", 5);
  // Switches off hits for the whole canvas. Being sorted above the other one, its decoration would
  // otherwise come first.
  quiet->receivesPointerHits = false;
  Widget(quiet, "Decoration", {0, 0, 300, 300});
  inactive->gameObject()->SetActive(false);
  disabled->SetEnabled(false);
  ignoring->raycastTarget = false;
  (void)small;
  (void)zero;
  EXPECT_EQ(TopFirst(kCentre), std::vector<std::string>{"Bottom"});
  EXPECT_EQ(TopFirst({100, 100}), std::vector<std::string>{"Bottom"});
  // No widget covers this point, and the result is an empty list; the small one spans only 1000 to
  // 1010.
  EXPECT_EQ(TopFirst({2000, 1200}), std::vector<std::string>{});
}

TEST_F(EventSystemTest, EventsGoToTheNearestHandlingAncestor) {
  Canvas* canvas = MakeCanvas();
  Image* area = Widget(canvas, "Area", {0, 0, 1000, 1000});
  Record(area);
  // The icon is the topmost hit at the tapped point, so the events must climb to its parent to be
  // recorded.
  Image* icon = Widget(area, "Icon", {100, 100, 100, 100});  // handles nothing itself
  (void)icon;
  Tap(kCentre);
  EXPECT_EQ(events, (std::vector<std::string>{"Area.Down", "Area.Up", "Area.Click"}));
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndReportsPerFrameDeltas) {
  Canvas* canvas = MakeCanvas();
  Image* area = Widget(canvas, "Area", {0, 0, 2960, 1440});
  PointerRecorder* rec = Record(area);
  Down({500, 500});
  MoveTo({505, 500});  // under the 10-pixel threshold
  EXPECT_EQ(events, std::vector<std::string>{"Area.Down"});
  // About 22 pixels from the press, which starts the drag.
  MoveTo({520, 490});
  MoveTo({520, 490});  // no movement, no drag
  MoveTo({540, 500});
  const PointerEventData* data = world.System<EventSystem>().PointerData(0);
  // Stops the test here if the pointer has no data, since the next lines dereference it.
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->pressPosition, Vector2(500, 500));
  EXPECT_EQ(data->position, Vector2(540, 500));
  EXPECT_TRUE(data->dragging);
  Up({540, 500});
  EXPECT_EQ(events, (std::vector<std::string>{"Area.Down", "Area.Drag", "Area.Drag", "Area.Up", "Area.Click"}));
  // The first delta counts from the previous frame's (505, 500), not from the press at (500, 500),
  // so the 5 pixels moved below the threshold are not part of it.
  EXPECT_EQ(rec->dragDeltas, (std::vector<Vector2>{{15, -10}, {20, 10}}));
  // A finger's data lasts only while it touches; after the release the lookup gives null, so the
  // pointer obtained above must not be used any more.
  EXPECT_EQ(world.System<EventSystem>().PointerData(0), nullptr);
}

TEST_F(EventSystemTest, DraggingAnotherObjectTakesThePressFromTheButton) {
  // A button on a draggable list: a swipe scrolls the list and does not click.
  Canvas* canvas = MakeCanvas();
  Image* list = Widget(canvas, "List", {0, 0, 1000, 1000});
  Record(list);
  Image* item = Widget(list, "Item", {100, 100, 200, 100});
  Button* button = item->gameObject()->AddComponent<Button>();
  button->onClick.AddListener([this] { events.push_back("Item.onClick"); });
  Down({150, 150});
  // 50 pixels pass the threshold. The button handles no drag, so the list above it does and the
  // button loses its press.
  MoveTo({150, 200});
  EXPECT_FALSE(button->isPressed());
  // Releases back over the button, where a press that had been kept would click. The list gets an
  // Up without a Down, because the button had taken the down.
  Up({150, 150});
  EXPECT_EQ(events, (std::vector<std::string>{"List.Drag", "List.Up"}));
}

TEST_F(EventSystemTest, EachFingerIsItsOwnPointer) {
  Canvas* canvas = MakeCanvas();
  Image* stick = Widget(canvas, "Stick", {0, 0, 500, 500});
  Record(stick);
  Image* fire = Widget(canvas, "Fire", {2000, 0, 500, 500});
  Button* button = fire->gameObject()->AddComponent<Button>();
  button->onClick.AddListener([this] { events.push_back("Fire.onClick"); });

  // Hold the stick with one finger while tapping the button twice with another.
  Down({250, 250}, 0);
  MoveTo({300, 250}, 0);
  Tap({2200, 200}, 1);
  // Only moves the finger in the input, without a frame of its own. The drag is delivered by the
  // next tap's frames, which is why the second Stick.Drag comes before the second Fire.onClick.
  input.TouchMove(0, {350, 250});
  Tap({2200, 200}, 1);
  // The stick still gets its click: the drag and the press were on the same object, so the drag
  // did not take the press away.
  Up({350, 250}, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"Stick.Down", "Stick.Drag", "Fire.onClick", "Stick.Drag",
                                              "Fire.onClick", "Stick.Up", "Stick.Click"}));
}

TEST_F(EventSystemTest, CanceledTouchReleasesWithoutClick) {
  Canvas* canvas = MakeCanvas();
  Record(Widget(canvas, "Area", {0, 0, 500, 500}));
  Down(kCentre);
  // Ends the touch as canceled. The widget still gets its Up, so it can let go of its pressed
  // state, but no Click.
  input.ReleaseAll();
  world.Tick(kFrame);
  EXPECT_EQ(events, (std::vector<std::string>{"Area.Down", "Area.Up"}));
}

TEST_F(EventSystemTest, HandlerThatDestroysItsWidgetEndsThePressCleanly) {
  // Destroys its own object from inside the first event, while the event system is still handling
  // the press. The later move and release then have no live target and must pass without harm.
  class Closer : public Behaviour {
   public:
    void OnPointerDown(PointerEventData&) override { Destroy(gameObject()); }
  };
  Canvas* canvas = MakeCanvas();
  Widget(canvas, "Popup", {0, 0, 500, 500})->gameObject()->AddComponent<Closer>();
  Down(kCentre);
  MoveTo({200, 200});
  Up({200, 200});
  EXPECT_EQ(world.System<EventSystem>().RaycastTop(kCentre), nullptr);
}

TEST_F(EventSystemTest, AsksWhetherAPointerIsOverAWidget) {
  Canvas* canvas = MakeCanvas();
  Widget(canvas, "Button", {0, 0, 300, 300});
  EventSystem& es = world.System<EventSystem>();
  input.MouseMove({100, 100});
  // Finger ids need not start at 0 or be consecutive; the mouse is tracked beside the fingers as a
  // pointer of its own.
  input.TouchDown(4, {1000, 1000});
  world.Tick(kFrame);
  EXPECT_TRUE(es.IsPointerOverGameObject());  // the mouse
  EXPECT_FALSE(es.IsPointerOverGameObject(4));
  EXPECT_FALSE(es.IsPointerOverGameObject(5));  // no such finger
  input.TouchMove(4, {100, 100});
  input.MouseMove({1000, 1000});
  world.Tick(kFrame);
  EXPECT_TRUE(es.IsPointerOverGameObject(4));
  // -1 names the mouse, which is now off the widget.
  EXPECT_FALSE(es.IsPointerOverGameObject(-1));
  // True because finger 4 is over the widget, although the mouse is not: one pointer is enough.
  EXPECT_TRUE(es.IsPointerOverGameObject(EventSystem::kAnyPointer));
}

}  // namespace
}  // namespace rr::testing
