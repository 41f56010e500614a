#include "runtime/input_mapper.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/platform/input_system.h"

namespace rr {
namespace {

SDL_Event KeyEvent(SDL_Keycode key, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event MouseButtonEvent(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event MotionEvent(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

SDL_Event FingerEvent(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class InputMapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    mapper.SetWindowGeometry(740, 360, 1480, 720);  // a high-DPI window: 2 pixels a unit
  }
  void Frame() {
    mapper.BeginFrame();
    world.Tick(1.0f / 60);
  }
  World world;
  InputMapper mapper{InputSystem::Current()};
};

// The raid's keyboard help reads these names: WASD or arrows for the stick, Space to attack,
// E to interact, Q to sell, Escape for settings.
TEST_F(InputMapperTest, KeysReachInputHeldPressedAndReleased) {
  const struct {
    SDL_Keycode key;
    const char* name;
  } keys[] = {{SDLK_w, "W"}, {SDLK_a, "A"}, {SDLK_s, "S"}, {SDLK_d, "D"}, {SDLK_UP, "Up"}, {SDLK_LEFT, "Left"},
              {SDLK_SPACE, "Space"}, {SDLK_e, "E"}, {SDLK_q, "Q"}, {SDLK_ESCAPE, "Escape"}};
  for (const auto& k : keys) {
    mapper.Handle(KeyEvent(k.key, true));
    Frame();
    EXPECT_TRUE(Input::GetKey(k.name)) << k.name;
    EXPECT_TRUE(Input::GetKeyDown(k.name)) << k.name;
    EXPECT_TRUE(Input::GetKeyDown(KeyCodeOf(k.key))) << k.name;
    // Auto-repeat while held is not a new press.
    mapper.Handle(KeyEvent(k.key, true, true));
    Frame();
    EXPECT_TRUE(Input::GetKey(k.name)) << k.name;
    EXPECT_FALSE(Input::GetKeyDown(k.name)) << k.name;
    mapper.Handle(KeyEvent(k.key, false));
    Frame();
    EXPECT_FALSE(Input::GetKey(k.name)) << k.name;
    EXPECT_TRUE(Input::GetKeyUp(k.name)) << k.name;
  }
  // A press and release between two frames is still seen, over two frames.
  mapper.Handle(KeyEvent(SDLK_SPACE, true));
  mapper.Handle(KeyEvent(SDLK_SPACE, false));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown("Space"));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp("Space"));
}

// Every key the game has a code for comes from the SDL key of the same name, and SDL spells
// that name as we do; a key we have no code for reaches nobody.
TEST_F(InputMapperTest, KeyCodesAndSdlKeysAgreeByName) {
  for (int i = 1; i < kKeyCodeCount; ++i) {
    const auto code = static_cast<KeyCode>(i);
    const std::string name(KeyName(code));
    const SDL_Keycode sdl = SDL_GetKeyFromName(name.c_str());
    ASSERT_NE(sdl, SDLK_UNKNOWN) << name;
    EXPECT_EQ(KeyCodeOf(sdl), code) << name;
    EXPECT_EQ(SDL_GetKeyName(sdl), name);
  }
  mapper.Handle(KeyEvent(SDLK_CAPSLOCK, true));
  Frame();
  EXPECT_EQ(KeyCodeOf(SDLK_CAPSLOCK), KeyCode::None);
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputMapperTest, MouseIsOneFingerInDrawablePixels) {
  mapper.Handle(MouseButtonEvent(SDL_BUTTON_LEFT, true, 100, 60));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Window units to drawable pixels, and y measured from the bottom.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 720 - 120));
  EXPECT_FALSE(Input::GetMouseButton(0));  // the finger is the only pointer: no double clicks
  mapper.Handle(MotionEvent(110, 60));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 0));
  mapper.Handle(MouseButtonEvent(SDL_BUTTON_LEFT, false, 110, 60));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputMapperTest, CopiesSdlMakesOfTouchesAndMouseAreDropped) {
  // A real tap arrives as a finger plus mouse events SDL made from it: one touch only.
  mapper.Handle(FingerEvent(SDL_FINGERDOWN, 7, 42, 0.5f, 0.5f));
  mapper.Handle(MouseButtonEvent(SDL_BUTTON_LEFT, true, 370, 180, SDL_TOUCH_MOUSEID));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(740, 360));
  mapper.Handle(FingerEvent(SDL_FINGERUP, 7, 42, 0.5f, 0.5f));
  mapper.Handle(MouseButtonEvent(SDL_BUTTON_LEFT, false, 370, 180, SDL_TOUCH_MOUSEID));
  Frame();
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  // A mouse click arrives with a finger SDL made from it: one touch only.
  mapper.Handle(MouseButtonEvent(SDL_BUTTON_LEFT, true, 10, 10));
  mapper.Handle(FingerEvent(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.01f, 0.03f));
  Frame();
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputMapperTest, WheelPinchesAndRightDragPans) {
  mapper.Handle(MotionEvent(370, 180));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  mapper.Handle(wheel);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  const float before = Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
  EXPECT_EQ(Input::mouseScrollDelta().y, 2);
  Frame();  // the fingers spread a frame after they land
  const float after = Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
  EXPECT_NEAR(after - before, 2 * 2 * InputMapper::kPinchPixelsPerStep, 1e-3);
  for (int i = 0; i < InputMapper::kPinchIdleFrames + 2; ++i) Frame();
  EXPECT_EQ(Input::touchCount(), 0);  // lifted once the wheel rests

  mapper.Handle(MouseButtonEvent(SDL_BUTTON_RIGHT, true, 370, 180));
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(Input::GetMouseButton(1));
  const Vector2 a = Input::GetTouch(0).position, b = Input::GetTouch(1).position;
  mapper.Handle(MotionEvent(380, 170));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).position - a, Vector2(20, 20));  // both fingers move alike
  EXPECT_EQ(Input::GetTouch(1).position - b, Vector2(20, 20));
  mapper.Handle(MouseButtonEvent(SDL_BUTTON_RIGHT, false, 380, 170));
  Frame();
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace rr
