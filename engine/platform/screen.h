#pragma once
// The display the game draws to. Screen pixels have their origin at the bottom-left corner,
// x to the right and y up; pointer positions (Input, PointerEventData) use the same pixels.
// The runtime sets the size when the window opens or changes; the default stands for a phone
// in landscape.
namespace rr {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1480;
  static constexpr int kDefaultHeight = 720;
  static constexpr float kDefaultDpi = 320;

  static int width();
  static int height();
  static float dpi();
  // width / height; 1 for a degenerate screen.
  static float aspect();

  // Sizes below 1 pixel are raised to 1; a dpi that is not positive and finite is ignored.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
  // Back to 1480 x 720 at 320 dpi.
  static void Reset();
};

}  // namespace rr
