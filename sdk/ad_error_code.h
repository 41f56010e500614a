#pragma once
// Error codes the stand-in SDKs report, the values mediation SDKs use for the same failures.
#include <string_view>

namespace rr::AdErrorCode {

// Load failures.
inline constexpr int NoFill = 204;               // no network had an ad for the request
inline constexpr int Timeout = -1001;            // the request ran out of time
inline constexpr int Offline = -1009;            // the device has no internet connection
inline constexpr int AllNetworksFailed = -5001;  // every network of the waterfall failed

// Show failures.
inline constexpr int AlreadyShowing = -23;  // another full-screen ad is on screen
inline constexpr int NotReady = -24;        // no loaded ad for that unit
inline constexpr int DisplayFailed = -4205; // the ad could not be put on screen

// A short English description, "Unknown error" for other codes.
std::string_view Message(int code);

}  // namespace rr::AdErrorCode
