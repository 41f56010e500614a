#pragma once
// The wall clock, in UTC, whole seconds since 1970-01-01T00:00:00Z. It reads the system clock
// unless a time was set (tests, the runner's --now and "clock set"): a set clock then runs on
// with the engine's real time since it was set, so a headless run at a fixed frame time reads
// the same times every run. Dates and times are formatted and parsed the same way everywhere,
// whatever the locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rr {

class WallClock {
 public:
  using Seconds = std::int64_t;

  WallClock() = delete;

  // The clock keeps within the years its text can say: a set or advanced time past either end
  // stops there.
  static constexpr Seconds kEarliest = -62167219200;  // 0000-01-01T00:00:00Z
  static constexpr Seconds kLatest = 253402300799;    // 9999-12-31T23:59:59Z

  static Seconds Now();
  static void Set(Seconds utc);
  // Moves the clock on (or back, for a negative amount); a system clock becomes a set one.
  static void Advance(double seconds);
  static void UseSystemClock();
  static bool isSet();

  // "2026-12-25T23:59:00Z"; seconds may be left out ("2026-12-25T23:59Z"), and a date alone is
  // its midnight. Empty for anything else, impossible dates (2026-02-30) included.
  static std::optional<Seconds> ParseIso8601(std::string_view text);
  static std::string FormatIso8601(Seconds utc);
  // The UTC calendar date as "yyyy-MM-dd", and back (midnight of that date).
  static std::string FormatDate(Seconds utc);
  static std::optional<Seconds> ParseDate(std::string_view text);
};

}  // namespace rr
