/*
 * Sizes an adaptive banner from the current screen, converting pixels to dp through the screen's
 * density, and names the banner positions.
 */
#include "sdk/ad_size.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/screen.h"

namespace rr {
namespace {

float PixelsPerDp() { return Screen::dpi() / 160.0f; }

}  // namespace

AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
  AdSize size;
  size.adaptive = true;
  size.fullWidth = width == FullWidth;
  const float screenWidthDp = static_cast<float>(Screen::width()) / PixelsPerDp();
  // A negative width other than FullWidth becomes 0.
  size.width = size.fullWidth ? static_cast<int>(std::lround(screenWidthDp)) : std::max(0, width);
  const float screenHeightDp = static_cast<float>(Screen::height()) / PixelsPerDp();
  // A screen 720 pixels high at 320 dpi is 360 dp high, and 15 % of that gives 54. The limits are
  // long because lround returns long and clamp needs a single type.
  size.height = static_cast<int>(std::clamp(std::lround(screenHeightDp * 0.15f), 50l, 90l));
  return size;
}

std::string_view ToString(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return "Top";
    case AdPosition::Bottom: return "Bottom";
    case AdPosition::TopLeft: return "TopLeft";
    case AdPosition::TopRight: return "TopRight";
    case AdPosition::BottomLeft: return "BottomLeft";
    case AdPosition::BottomRight: return "BottomRight";
    case AdPosition::Center: return "Center";
  }
  return "Top";
}

}  // namespace rr
