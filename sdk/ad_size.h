#pragma once
// Banner sizes and places on screen, in density-independent pixels (dp: 160 to the inch, so a
// 320 dpi screen has 2 pixels to the dp).
#include <string_view>

namespace rr {

struct AdSize {
  // Stands for the screen's width, whatever it is when the banner is drawn.
  static constexpr int FullWidth = -1;
  static const AdSize MediumRectangle;  // 300 x 250

  int width = 0;   // dp; for a full-width size, the screen's width when the size was made
  int height = 0;  // dp
  bool fullWidth = false;
  bool adaptive = false;

  // The anchored adaptive banner for a width (FullWidth: the screen's) in the current
  // orientation: 15 % of the screen's height, from 50 to 90 dp.
  static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);
  bool operator==(const AdSize&) const = default;
};

inline const AdSize AdSize::MediumRectangle{300, 250, false, false};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

std::string_view ToString(AdPosition position);

}  // namespace rr
