#pragma once
// The ad formats the simulated network serves, and the names the --ads settings use for them.
#include <cstddef>
#include <optional>
#include <string_view>

namespace rr {

enum class AdFormat { Interstitial, Rewarded, Banner, AppOpen };
inline constexpr std::size_t AdFormatCount = 4;

// "inter", "rewarded", "banner", "appopen".
std::string_view SettingsName(AdFormat format);
std::optional<AdFormat> ParseAdFormat(std::string_view settingsName);
// Interstitial, rewarded and app-open ads take the whole screen; banners sit in a corner.
inline bool IsFullScreen(AdFormat format) { return format != AdFormat::Banner; }

}  // namespace rr
