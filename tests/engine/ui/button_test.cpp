/*
 * Tests clicks, press state and listener lists on two buttons placed side by side. Most tests send
 * touches or mouse input through the UI fixture, so hit testing and event routing run before a
 * button reacts; others call Press directly. Listeners append to a shared event list, and the
 * tests compare that list as a whole, which catches both missing and extra calls as well as wrong
 * order. Destroyed objects and raw mouse input take effect only after a world tick.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace rr::testing {
namespace {

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Canvas* canvas = MakeCanvas();
    a = MakeButton(canvas, "A", {100, 100, 200, 100});
    b = MakeButton(canvas, "B", {400, 100, 200, 100});
  }
  Button* MakeButton(Component* parent, const char* name, Rect r) {
    Image* image = Widget(parent, name, r);
    Button* button = image->gameObject()->AddComponent<Button>();
    // The listener keeps the name as a bare pointer, so callers must pass a string that outlives
    // the button, such as a literal. It also holds the fixture itself, whose event list it writes
    // to.
    button->onClick.AddListener([this, name] { events.push_back(std::string(name) + ".onClick"); });
    return button;
  }
  // The first two are the centres of the buttons: A spans x 100 to 300 and B x 400 to 600, both y
  // 100 to 200. The third lies outside both.
  static constexpr Vector2 kOnA{200, 150}, kOnB{500, 150}, kNowhere{2000, 1000};
  Button* a = nullptr;
  Button* b = nullptr;
};

TEST_F(ButtonTest, AClickNeedsDownAndUpOnTheSameInteractableButton) {
  struct Case {
    const char* name;
    Vector2 down, up;
    bool aInteractable;
    std::vector<std::string> clicks;
  };
  const Case cases[] = {
      {"down and up on A", kOnA, kOnA, true, {"A.onClick"}},
      {"down on A, up on B", kOnA, kOnB, true, {}},
      {"down on B, up on A", kOnB, kOnA, true, {}},
      {"down off any button, up on A", kNowhere, kOnA, true, {}},
      {"A not interactable", kOnA, kOnA, false, {}},
      {"B still clicks when A is not interactable", kOnB, kOnB, false, {"B.onClick"}},
  };
  // The buttons are shared by all cases, so each pass first clears the events and sets A's
  // interactable flag; otherwise the result would depend on the order of the cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    a->interactable = c.aInteractable;
    Down(c.down);
    // The move carries the pointer to the release point first, so press and release can land on
    // different buttons.
    MoveTo(c.up);
    Up(c.up);
    EXPECT_EQ(events, c.clicks);
  }
}

TEST_F(ButtonTest, PressedStateLastsFromDownToUpWhereverTheUpHappens) {
  Down(kOnA);
  EXPECT_TRUE(a->isPressed());
  EXPECT_EQ(a->CurrentTint(), a->colors.pressedColor);
  // Moving onto B neither releases A nor presses B: the press belongs to the button that took the
  // down.
  MoveTo(kOnB);
  EXPECT_TRUE(a->isPressed());
  EXPECT_FALSE(b->isPressed());
  Up(kOnB);
  EXPECT_FALSE(a->isPressed());
  a->interactable = false;
  EXPECT_EQ(a->CurrentTint(), a->colors.disabledColor);
}

TEST_F(ButtonTest, NonInteractableButtonStillStopsTheTouch) {
  // A full-screen touch area under the buttons must not get the touch a disabled button took.
  Canvas* under = MakeCanvas("Under", -1);
  Image* area = Widget(under, "Area", {0, 0, 2960, 1440});
  // A fully transparent image still receives touches, as the second tap below shows.
  area->color = Color::clear();
  Record(area);
  a->interactable = false;
  Tap(kOnA);
  EXPECT_EQ(events, std::vector<std::string>{});
  // Proves that the area does respond where no button covers it, so the empty list above is due to
  // the button and not to a deaf area.
  Tap(kNowhere);
  EXPECT_EQ(events, (std::vector<std::string>{"Area.Down", "Area.Up", "Area.Click"}));
}

TEST_F(ButtonTest, ALabelOnTheButtonPassesItsTouchUp) {
  // The label covers the whole 200 x 100 button, so it is the topmost hit; the click has to travel
  // from it to its parent.
  Text* label = Widget<Text>(a, "Label", {0, 0, 200, 100});
  label->text = "Play";
  Tap(kOnA);
  EXPECT_EQ(events, std::vector<std::string>{"A.onClick"});
}

TEST_F(ButtonTest, MouseClicksLikeAFinger) {
  input.MouseMove(kOnA);
  input.MouseButton(0, true);
  // Input is read once per frame. Without a tick between press and release, both would fall into
  // the same frame.
  world.Tick(kFrame);
  input.MouseButton(0, false);
  world.Tick(kFrame);
  // The right button is a different pointer and does not click buttons.
  input.MouseButton(1, true);
  world.Tick(kFrame);
  input.MouseButton(1, false);
  world.Tick(kFrame);
  EXPECT_EQ(events, std::vector<std::string>{"A.onClick"});
}

TEST_F(ButtonTest, PressFromCodeHonoursInteractableAndActive) {
  // Press reports whether the click was carried out. Only this first call adds an event; the two
  // refused ones add none.
  EXPECT_TRUE(a->Press());
  a->interactable = false;
  EXPECT_FALSE(a->Press());
  b->gameObject()->SetActive(false);
  EXPECT_FALSE(b->Press());
  EXPECT_EQ(events, std::vector<std::string>{"A.onClick"});
}

TEST_F(ButtonTest, RemoveAllListenersKeepsTheSceneWiring) {
  std::vector<std::string> calls;
  Button* c = a;
  // The button has one run-time listener from the fixture; leaving it would raise the run-time
  // count below to 3.
  c->onClick.RemoveAllListeners();  // drops the fixture's run-time listener
  c->onClick.AddPersistentListener([&] { calls.push_back("scene"); });
  c->onClick.AddListener([&] { calls.push_back("runtime 1"); });
  c->onClick.AddListener([&] { calls.push_back("runtime 2"); });
  EXPECT_EQ(c->onClick.GetPersistentEventCount(), 1);
  EXPECT_EQ(c->onClick.GetRuntimeListenerCount(), 2);
  c->Press();
  EXPECT_EQ(calls, (std::vector<std::string>{"scene", "runtime 1", "runtime 2"}));

  // A panel wiring its button again: first drop run-time listeners, then add one reaction.
  for (int enable = 0; enable < 2; ++enable) {
    // Clearing first makes the wiring repeatable: two passes leave one reaction, not two, and the
    // scene listener survives both.
    c->onClick.RemoveAllListeners();
    c->onClick.AddListener([&] { calls.push_back("reaction"); });
  }
  calls.clear();
  c->Press();
  EXPECT_EQ(calls, (std::vector<std::string>{"scene", "reaction"}));
}

TEST_F(ButtonTest, ListenersOfDestroyedOwnersAndListenersAddedDuringAClick) {
  std::vector<std::string> calls;
  GameObject* owner = GameObject::Create("Owner");
  a->onClick.RemoveAllListeners();
  // Passing an owner ties the listener's life to that object, so it goes away without a
  // RemoveListener call.
  a->onClick.AddListener(owner, [&] { calls.push_back("owned"); });
  UiEvent<>::ListenerId removable = a->onClick.AddListener([&] { calls.push_back("removable"); });
  // Adds to the list while it is being called. The new listener must wait for the next click, so
  // the first press ends with "adder".
  a->onClick.AddListener([&] {
    calls.push_back("adder");
    a->onClick.AddListener([&] { calls.push_back("added"); });
  });
  a->Press();
  EXPECT_EQ(calls, (std::vector<std::string>{"owned", "removable", "adder"}));

  EXPECT_TRUE(a->onClick.RemoveListener(removable));
  // An id works once; removing it again returns false and changes nothing.
  EXPECT_FALSE(a->onClick.RemoveListener(removable));
  Destroy(owner);
  world.Tick(kFrame);
  calls.clear();
  a->Press();
  // The adder has run twice by now and registered two listeners, but the second one joined during
  // this press, so "added" appears once.
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "added"}));
}

}  // namespace
}  // namespace rr::testing
