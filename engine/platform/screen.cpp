/*
 * Keeps one process-wide size and dpi, which the setters correct before the getters read them
 * back, so aspect() can divide without testing for a zero height.
 */
#include "engine/platform/screen.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  float dpi = Screen::kDefaultDpi;
};
ScreenState& State() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }
float Screen::aspect() { return static_cast<float>(State().width) / static_cast<float>(State().height); }

void Screen::SetSize(int width, int height) {
  State().width = std::max(width, 1);
  State().height = std::max(height, 1);
}

void Screen::SetDpi(float dpi) {
  // NaN and infinity fail isfinite, so they leave the old dpi in place.
  if (std::isfinite(dpi) && dpi > 0) State().dpi = dpi;
}

void Screen::Reset() { State() = ScreenState{}; }

}  // namespace rr
