/*
 * Feeds touches, keys and mouse events to the InputSystem and reads them back through the static
 * Input calls. Fed events become visible only when the world ticks, so the usual order is feed,
 * tick, read. An edge such as a press or a lift lasts one frame, and a press and release fed
 * between two ticks are spread over two frames so that readers see both.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/platform/input_system.h"

namespace rr {
namespace {

class InputTest : public ::testing::Test {
 protected:
  World world;
  // Members are initialised in the order they are declared, so world must stay above this
  // reference into it.
  InputSystem& input = world.System<InputSystem>();

  // Lists the phases in touch order, so one comparison checks the count, the order and the phases
  // together.
  std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> out;
    for (const Touch& t : Input::touches()) out.push_back(t.phase);
    return out;
  }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesOneFrameEach) {
  input.TouchDown(3, {100, 200});
  world.Tick(0.02f);
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 3);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, Vector2(100, 200));
  // A new touch has no earlier position to differ from, so landing at (100, 200) still gives a
  // zero delta.
  EXPECT_EQ(t.deltaPosition, Vector2(0, 0));

  input.TouchMove(3, {110, 195});
  input.TouchMove(3, {130, 190});  // moves within one frame add up
  world.Tick(0.02f);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.position, Vector2(130, 190));
  // Measured from the last frame's position: (130, 190) minus (100, 200). Counting from the last
  // move alone would give (20, -5).
  EXPECT_EQ(t.deltaPosition, Vector2(30, -10));

  world.Tick(0.02f);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Stationary);
  EXPECT_EQ(t.deltaPosition, Vector2(0, 0));

  // The lift brings a position of its own, so the Ended frame still reports a delta of 135 - 130 =
  // 5.
  input.TouchUp(3, {135, 190});
  world.Tick(0.02f);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  EXPECT_EQ(t.deltaPosition, Vector2(5, 0));

  world.Tick(0.02f);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputTest, TapBetweenTwoFramesIsSeenAsBeganThenEnded) {
  input.TouchDown(0, {10, 10});
  // The lift waits one frame. If it replaced the press at once, code that looks for Began would
  // miss the tap.
  input.TouchUp(0, {10, 10});
  world.Tick(0.02f);
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});
  world.Tick(0.02f);
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
  world.Tick(0.02f);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingersKeepTheirOwnIdsAndOrder) {
  // The higher id goes down first, so the checks below tell order of arrival apart from order of
  // id.
  input.TouchDown(7, {0, 0});
  world.Tick(0.02f);
  input.TouchDown(2, {50, 50});
  input.TouchMove(7, {5, 0});
  world.Tick(0.02f);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

  // Lifting one finger leaves the other alone; losing focus cancels the rest.
  input.TouchUp(7, {5, 0});
  world.Tick(0.02f);
  EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Stationary}));
  // The lost finger ends as Canceled, not Ended, so a reader can tell it from a real lift.
  input.ReleaseAll();
  world.Tick(0.02f);
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Canceled});
  // Finger 7 left the list after its Ended frame, so finger 2 moved from index 1 to 0. Code that
  // follows a finger over frames must go by fingerId, not by index.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, MovesAndLiftsOfFingersThatAreNotDownAreIgnored) {
  // With no TouchDown before them these must not create a touch, or readers would see one that
  // never had a Began phase.
  input.TouchMove(1, {5, 5});
  input.TouchUp(1, {5, 5});
  world.Tick(0.02f);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeysReportHeldPressedAndReleasedEdges) {
  // Press, hold, release, then a press and release between two frames.
  input.Key("Space", true);
  world.Tick(0.02f);
  EXPECT_TRUE(Input::GetKey("space"));  // names in any letter case
  EXPECT_TRUE(Input::GetKeyDown("Space"));
  EXPECT_FALSE(Input::GetKeyUp("Space"));
  EXPECT_TRUE(Input::anyKeyDown());

  // Nothing is fed here: a key stays held until its release is fed, while the down edge is gone
  // after one tick.
  world.Tick(0.02f);
  EXPECT_TRUE(Input::GetKey("Space"));
  EXPECT_FALSE(Input::GetKeyDown("Space"));

  input.Key("Space", false);
  world.Tick(0.02f);
  EXPECT_FALSE(Input::GetKey("Space"));
  EXPECT_TRUE(Input::GetKeyUp("Space"));

  // Both events come before one tick: the first frame shows the key pressed and held, the next
  // shows it released.
  input.Key("E", true);
  input.Key("E", false);
  world.Tick(0.02f);
  EXPECT_TRUE(Input::GetKeyDown("E"));
  EXPECT_TRUE(Input::GetKey("E"));
  world.Tick(0.02f);
  EXPECT_TRUE(Input::GetKeyUp("E"));
  EXPECT_FALSE(Input::GetKey("E"));
  world.Tick(0.02f);
  EXPECT_FALSE(Input::GetKeyUp("E"));
  EXPECT_FALSE(Input::GetKey("W"));  // never seen
  EXPECT_FALSE(Input::anyKey());
}

// A key fed or read by name is the key of that code: names and codes agree both ways, in any
// letter case, and a name that is no key reads false and feeds nothing.
TEST_F(InputTest, KeyNamesAndCodesAgree) {
  // Each code from 1 to kKeyCodeCount - 1 needs a name that leads back to it, so a new key without
  // a name fails here with its number.
  for (int i = 1; i < kKeyCodeCount; ++i) {
    const auto code = static_cast<KeyCode>(i);
    const std::string name(KeyName(code));
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_EQ(KeyFromName(name), code) << name;
    std::string lower = name;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(KeyFromName(lower), code) << name;
  }
  EXPECT_EQ(KeyName(KeyCode::None), "");
  EXPECT_EQ(KeyName(KeyCode::Count), "");
  // Names must match as a whole: the blank at the end of the last one is not trimmed away.
  for (const char* notAKey : {"", "Spacebar", "Caps Lock", "Left Shift "}) EXPECT_EQ(KeyFromName(notAKey), KeyCode::None);

  input.Key(KeyCode::LeftShift, true);
  input.Key("No Such Key", true);
  world.Tick(0.02f);
  EXPECT_TRUE(Input::GetKey("left shift"));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
  EXPECT_FALSE(Input::GetKey("No Such Key"));
  input.Key("Up", true);
  world.Tick(0.02f);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::UpArrow));
  // The shift key was never released, but its down edge belonged to the frame before.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
}

TEST_F(InputTest, MouseButtonsPositionAndScroll) {
  input.MouseMove({300, 400});
  input.MouseButton(0, true);
  input.MouseScroll({0, 1});
  // Scrolls fed within one frame add up, so the reader gets 1 + 2 = 3.
  input.MouseScroll({0, 2});
  input.MouseButton(7, true);  // no such button
  world.Tick(0.02f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_EQ(Input::mousePosition(), Vector2(300, 400));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));

  input.MouseButton(0, false);
  world.Tick(0.02f);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));  // scroll is per frame
}

TEST_F(InputTest, StateIsLatchedOncePerFrame) {
  world.Tick(0.02f);
  input.Key("W", true);
  input.TouchDown(0, {1, 1});
  // Fed, but not yet seen: readers in this frame keep this frame's state.
  EXPECT_FALSE(Input::GetKey("W"));
  EXPECT_EQ(Input::touchCount(), 0);
  world.Tick(0.02f);
  EXPECT_TRUE(Input::GetKey("W"));
  EXPECT_EQ(Input::touchCount(), 1);
}

}  // namespace
}  // namespace rr
