#pragma once
// What the mobile ads SDK's loads take and report: the request, and the errors of a load or of
// a full-screen show (codes from ad_error_code.h, with their English message).
#include <cstdint>
#include <string>

namespace rr {

// A plain request: no keywords, no extras.
struct AdRequest {};

struct AdError {
  int code = 0;
  std::string message;
};

struct LoadAdError : AdError {};

// What one banner impression earned.
struct AdValue {
  std::int64_t valueMicros = 0;  // millionths of the currency unit
  std::string currencyCode = "USD";
};

}  // namespace rr
