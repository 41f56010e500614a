/*
 * Sends touches and key presses through the input system to an on-screen stick and reads the
 * result from the shared axis table. An event is queued first and takes effect in the world tick
 * that follows. A finger on the stick decides the axes, held keys steer when there is none, and an
 * idle stick leaves the table alone. The table and the screen size are global, so set-up puts them
 * into a known state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/input_system.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/fixed_joystick.h"
#include "game/foundation/input_system_simulator.h"

namespace rr {
namespace {

// Both helpers read the global table, as game code would, and not the stick itself.
float H() { return InputSystemSimulator::GetAxis("Horizontal"); }
float V() { return InputSystemSimulator::GetAxis("Vertical"); }

// A 2960 x 1440 screen (canvas units are pixels) with a 360-unit stick centred at (400, 400).
class FixedJoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(2960, 1440);
    Application::Reset();
    // Axis values outlive a world, so a deflection left by an earlier test would still be readable
    // here.
    InputSystemSimulator::SetAxis("Horizontal", 0);
    InputSystemSimulator::SetAxis("Vertical", 0);
    World::BuildScope scope(world);
    Canvas* canvas = RectTransform::Create("Canvas")->gameObject()->AddComponent<Canvas>();
    stick = FixedJoystick::Create(canvas->rectTransform());
    RectTransform* base = stick->background.get();
    // Anchoring to the bottom left corner makes the anchored position equal to screen pixels, so
    // the tests can place fingers relative to kCentre.
    base->SetAnchors({0, 0}, {0, 0});
    base->SetAnchoredPosition(kCentre);
  }
  void TearDown() override { Screen::Reset(); }

  void Frame() { world.Tick(0.02f); }
  // The comma operator queues the event and then runs one frame. Without that frame the stick
  // would not have seen the touch when the test reads the axes.
  void Down(Vector2 p, int finger = 0) { input.TouchDown(finger, p), Frame(); }
  void MoveTo(Vector2 p, int finger = 0) { input.TouchMove(finger, p), Frame(); }
  void Up(Vector2 p, int finger = 0) { input.TouchUp(finger, p), Frame(); }
  void Keys(std::initializer_list<const char*> names, bool down) {
    for (const char* k : names) input.Key(k, down);
    Frame();
  }
  Vector2 Knob() const { return stick->handle->anchoredPosition(); }

  static constexpr Vector2 kCentre{400, 400};
  World world;
  // World must be declared before this reference, since members are initialised in declaration
  // order.
  InputSystem& input = world.System<InputSystem>();
  FixedJoystick* stick = nullptr;
};

TEST_F(FixedJoystickTest, DragWritesTheDeflectionAndReleaseWritesZero) {
  struct Case {
    const char* name;
    std::function<void(FixedJoystick&)> setUp;
    Vector2 offset;  // finger from the centre, pixels
    float h, v;
    Vector2 knob;
  };
  // The radius is 180, so an offset of 90 gives 0.5. A dead zone of 0.2 swallows 30 / 180 = 0.17
  // but passes 54 / 180 = 0.3 unscaled. Snapping turns (160, 40) into (1, 0) on the axes while the
  // knob stays under the finger. A handle range of 0.5 halves the travel of the knob and leaves
  // the axis at 1.
  const Case cases[] = {
      {"half right", [](FixedJoystick&) {}, {90, 0}, 0.5f, 0, {90, 0}},
      {"past the rim clamps", [](FixedJoystick&) {}, {0, -360}, 0, -1, {0, -180}},
      {"diagonal", [](FixedJoystick&) {}, {90, 90}, 0.5f, 0.5f, {90, 90}},
      {"inside the dead zone", [](FixedJoystick& j) { j.deadZone = 0.2f; }, {30, 0}, 0, 0, {0, 0}},
      {"past the dead zone", [](FixedJoystick& j) { j.deadZone = 0.2f; }, {54, 0}, 0.3f, 0, {54, 0}},
      {"horizontal only", [](FixedJoystick& j) { j.axisOptions = AxisOptions::Horizontal; }, {90, 90}, 0.5f, 0, {90, 0}},
      {"vertical only", [](FixedJoystick& j) { j.axisOptions = AxisOptions::Vertical; }, {90, 90}, 0, 0.5f, {0, 90}},
      {"snapped, mostly right", [](FixedJoystick& j) { j.snapX = j.snapY = true; }, {160, 40}, 1, 0, {160, 40}},
      {"snapped, diagonal", [](FixedJoystick& j) { j.snapX = j.snapY = true; }, {90, 90}, 1, 1, {90, 90}},
      {"only x snapped", [](FixedJoystick& j) { j.snapX = true; }, {40, 160}, 0, 160.0f / 180, {40, 160}},
      {"short handle range", [](FixedJoystick& j) { j.handleRange = 0.5f; }, {180, 0}, 1, 0, {90, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one stick, so the options go back to their defaults before the case changes
    // its own.
    stick->deadZone = 0;
    stick->handleRange = 1;
    stick->axisOptions = AxisOptions::Both;
    stick->snapX = stick->snapY = false;
    c.setUp(*stick);
    // Pressing at the centre gives no deflection, so the values below come from the move.
    Down(kCentre);
    MoveTo(kCentre + c.offset);
    EXPECT_NEAR(H(), c.h, 1e-4f);
    EXPECT_NEAR(V(), c.v, 1e-4f);
    EXPECT_NEAR(Knob().x, c.knob.x, 1e-2f);
    EXPECT_NEAR(Knob().y, c.knob.y, 1e-2f);
    Up(kCentre + c.offset);
    // Release writes exact zeros, hence EXPECT_EQ here and a tolerance above.
    EXPECT_EQ(H(), 0.0f);
    EXPECT_EQ(V(), 0.0f);
    EXPECT_EQ(Knob(), Vector2(0.0f));
  }
}

TEST_F(FixedJoystickTest, FirstFingerSteersAndOnlyItsLiftReleases) {
  Down(kCentre + Vector2(-90, 0));
  EXPECT_FLOAT_EQ(H(), -0.5f) << "the press already deflects";
  // A second finger presses, drags and lifts on the stick without changing either axis or ending
  // the hold.
  Down(kCentre + Vector2(0, 90), 1);
  MoveTo(kCentre + Vector2(0, 170), 1);
  Up(kCentre, 1);
  EXPECT_FLOAT_EQ(H(), -0.5f);
  EXPECT_EQ(V(), 0.0f);
  EXPECT_TRUE(stick->isHeld());
  Up(kCentre + Vector2(-90, 0));
  EXPECT_EQ(H(), 0.0f);
  EXPECT_FALSE(stick->isHeld());
}

TEST_F(FixedJoystickTest, KeysDeflectWhileNoFingerHoldsTheStick) {
  // This is 1 / √2, the share of each axis when two keys point diagonally, so the deflection keeps
  // a length of 1.
  const float d = 0.70710678f;
  struct Case {
    std::initializer_list<const char*> keys;
    float h, v;
  };
  // Letters work in either case. Two keys for the same direction, such as A and Left, do not add
  // up beyond -1.
  const Case cases[] = {{{"W"}, 0, 1}, {{"d"}, 1, 0}, {{"W", "D"}, d, d}, {{"Down", "Left"}, -d, -d}, {{"A", "Left"}, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.keys.begin());
    Keys(c.keys, true);
    EXPECT_NEAR(H(), c.h, 1e-5f);
    EXPECT_NEAR(V(), c.v, 1e-5f);
    Keys(c.keys, false);
    EXPECT_EQ(H(), 0.0f);
    EXPECT_EQ(V(), 0.0f);
    EXPECT_EQ(Knob(), Vector2(0.0f));
  }

  // Right stays down through the whole touch, so the stick has both inputs to choose from.
  Keys({"Right"}, true);
  Down(kCentre + Vector2(0, -90));
  Frame();
  EXPECT_EQ(H(), 0.0f) << "the finger wins over held keys";
  EXPECT_FLOAT_EQ(V(), -0.5f);
  Up(kCentre + Vector2(0, -90));
  EXPECT_EQ(H(), 1.0f) << "the key still held steers again";
  Keys({"Right"}, false);

  // With no finger and no key down, a value written by other code must survive the frame.
  InputSystemSimulator::SetAxis("Horizontal", 0.3f);  // another writer
  Frame();
  EXPECT_EQ(H(), 0.3f) << "an idle stick writes nothing";
}

TEST_F(FixedJoystickTest, LeavingTheSceneWhileHeldKeepsTheLastDeflection) {
  Down(kCentre);
  MoveTo(kCentre + Vector2(90, 0));
  // Destroying a held stick writes no zero, so the last 0.5 stays in the table.
  Destroy(stick->gameObject());
  Frame();
  EXPECT_FLOAT_EQ(H(), 0.5f);
  // The lift arrives after the stick is gone and changes nothing, so whoever removes a held stick
  // has to clear the axes.
  input.TouchUp(0, kCentre);
  Frame();
  EXPECT_FLOAT_EQ(H(), 0.5f);
}

}  // namespace
}  // namespace rr
