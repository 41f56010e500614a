/*
 * Sends touches through the input system to a stick made of a base and a knob, with a tick after
 * each, and checks that the output is the drag offset over the base's radius, cut to length one,
 * and zero after release.
 */
#include "game/checkpoint/joy_stick_manager.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/input_system.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace rr::checkpoint {
namespace {

// A 2960 x 1440 screen, so canvas units are pixels; the stick's base is 200 wide at (500, 400).
TEST(JoyStickManagerTest, DragSetsTheOutputUpToLengthOneAndReleaseCentresIt) {
  Screen::SetSize(2960, 1440);
  World world;
  InputSystem& input = world.System<InputSystem>();
  Canvas* canvas = RectTransform::Create("Canvas")->gameObject()->AddComponent<Canvas>();
  RectTransform* base = RectTransform::Create("Stick", canvas->transform());
  base->SetAnchors({0, 0}, {0, 0});
  base->SetAnchoredPosition({500, 400});
  base->SetSizeDelta({200, 200});
  base->gameObject()->AddComponent<Image>();
  RectTransform* knob = RectTransform::Create("Knob", base->transform());
  // The knob covers the centre, where the touch lands; with its raycastTarget off, the base's
  // image takes the hit.
  knob->gameObject()->AddComponent<Image>()->raycastTarget = false;
  auto* stick = base->gameObject()->AddComponent<JoyStickManager>();
  world.Tick(0.02f);

  input.TouchDown(0, {500, 400});
  world.Tick(0.02f);
  input.TouchMove(0, {500 + 200, 400});  // twice the radius to the right
  world.Tick(0.02f);
  EXPECT_NEAR(stick->posInput.x, 1, 1e-4f);
  EXPECT_NEAR(Magnitude(stick->posInput), 1, 1e-4f);
  EXPECT_NEAR(knob->anchoredPosition().x, 100, 1e-3f);
  // 50 / 100 gives 0.5 on each axis. The length is about 0.71, below one, so nothing is cut.
  input.TouchMove(0, {500 + 50, 400 + 50});
  world.Tick(0.02f);
  EXPECT_NEAR(stick->InputHorizontal(), 0.5f, 1e-4f);
  EXPECT_NEAR(stick->InputVertical(), 0.5f, 1e-4f);

  // The release is at the last drag point, so the return to zero comes from letting go.
  input.TouchUp(0, {550, 450});
  world.Tick(0.02f);
  EXPECT_EQ(stick->posInput, Vector2(0.0f));
  EXPECT_EQ(knob->anchoredPosition(), Vector2(0.0f));
  Screen::Reset();
}

}  // namespace
}  // namespace rr::checkpoint
