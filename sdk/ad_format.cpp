/*
 * Turns ad formats into their settings names and back, and error codes into English text. Parsing
 * compares against the names the switch gives out, so the two directions cannot disagree.
 */
#include "sdk/ad_format.h"

#include "sdk/ad_error_code.h"

namespace rr {

std::string_view SettingsName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "inter";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
    case AdFormat::AppOpen: return "appopen";
  }
  return "inter";
}

std::optional<AdFormat> ParseAdFormat(std::string_view name) {
  // Relies on the enumerators running from 0 without gaps up to AdFormatCount; a format beyond the
  // count would never be found.
  for (std::size_t i = 0; i < AdFormatCount; ++i) {
    auto f = static_cast<AdFormat>(i);
    if (SettingsName(f) == name) return f;
  }
  return std::nullopt;
}

std::string_view AdErrorCode::Message(int code) {
  switch (code) {
    case NoFill: return "No fill";
    case Timeout: return "Request timed out";
    case Offline: return "No internet connection";
    case AllNetworksFailed: return "All networks failed to load";
    case AlreadyShowing: return "Another full-screen ad is already showing";
    case NotReady: return "Ad is not ready";
    case DisplayFailed: return "Ad failed to display";
    default: return "Unknown error";
  }
}

}  // namespace rr
