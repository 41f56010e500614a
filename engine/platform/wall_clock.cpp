/*
 * Answers the time either from the system clock or from a set base plus the engine's real time
 * elapsed since, and converts times to and from text. Set, Advance and UseSystemClock change one
 * shared ClockState, which Now reads on each call. Both parsers go through Date and return nothing
 * for bad input.
 */
#include "engine/platform/wall_clock.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/time.h"

namespace rr {
namespace {

using namespace std::chrono;

struct ClockState {
  bool set = false;
  double base = 0;         // the set time, in seconds since the epoch
  double realtimeAt = 0;   // the engine's real time when it was set
};

ClockState& State() {
  static ClockState s;
  return s;
}

double Realtime() { return Time::realtimeSinceStartup(); }

// Exactly digits decimal digits at text[at...]; -1 otherwise.
int Digits(std::string_view text, std::size_t at, std::size_t digits) {
  if (at + digits > text.size()) return -1;
  int value = 0;
  const char* first = text.data() + at;
  auto r = std::from_chars(first, first + digits, value);
  if (r.ec != std::errc() || r.ptr != first + digits) return -1;
  // from_chars accepts a leading minus, so "-0" would pass the checks above as 0; this loop turns
  // it away.
  for (std::size_t i = 0; i < digits; ++i)
    if (first[i] < '0' || first[i] > '9') return -1;
  return value;
}

std::optional<sys_days> Date(std::string_view text) {
  // The length test comes first so that indexes 4 and 7 exist. Longer text is let through because
  // ParseIso8601 passes the whole timestamp.
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const int y = Digits(text, 0, 4), m = Digits(text, 5, 2), d = Digits(text, 8, 2);
  if (y < 0 || m < 0 || d < 0) return std::nullopt;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  // Converting an impossible date would roll it over, 2026-02-30 into March 2, so it has to be
  // refused first.
  if (!ymd.ok()) return std::nullopt;
  return sys_days{ymd};
}

}  // namespace

WallClock::Seconds WallClock::Now() {
  const ClockState& s = State();
  if (!s.set) return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  const double elapsed = std::max(0.0, Realtime() - s.realtimeAt);
  // floor also rounds down before 1970: -0.5 reads as -1, where a bare cast would give 0.
  return static_cast<Seconds>(
      std::clamp(std::floor(s.base + elapsed), static_cast<double>(kEarliest), static_cast<double>(kLatest)));
}

void WallClock::Set(Seconds utc) {
  State() = {true, static_cast<double>(std::clamp(utc, kEarliest, kLatest)), Realtime()};
}

void WallClock::Advance(double seconds) {
  if (!std::isfinite(seconds)) return;
  ClockState& s = State();
  // Set writes the same state s refers to, so base and realtimeAt are fresh below.
  if (!s.set) Set(Now());
  // The real time since it was set runs on top of base, so base stops where Now() reads kLatest.
  const double elapsed = std::max(0.0, Realtime() - s.realtimeAt);
  // With 10 seconds elapsed, base stops at kLatest - 10, so a following Advance(-5) shows at once
  // instead of first using up an overshoot.
  s.base = std::clamp(s.base + seconds, static_cast<double>(kEarliest) - elapsed,
                      static_cast<double>(kLatest) - elapsed);
}

void WallClock::UseSystemClock() { State() = {}; }

bool WallClock::isSet() { return State().set; }

std::optional<WallClock::Seconds> WallClock::ParseIso8601(std::string_view text) {
  const std::optional<sys_days> date = Date(text);
  if (!date) return std::nullopt;
  Seconds result = duration_cast<seconds>(date->time_since_epoch()).count();
  if (text.size() == 10) return result;
  // THH:MM[:SS]Z
  if (text[10] != 'T' || text.back() != 'Z') return std::nullopt;
  // The 'T' at index 10 and the final 'Z' are different characters, so the size is at least 12 and
  // the subtraction cannot wrap. "2026-12-25T23:59Z" has 17 characters and leaves 5.
  const std::string_view time = text.substr(11, text.size() - 12);
  if (time.size() != 5 && time.size() != 8) return std::nullopt;
  const int h = Digits(time, 0, 2), m = Digits(time, 3, 2);
  const int s = time.size() == 8 ? Digits(time, 6, 2) : 0;
  if (time[2] != ':' || (time.size() == 8 && time[5] != ':')) return std::nullopt;
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
  return result + h * 3600 + m * 60 + s;
}

std::string WallClock::FormatIso8601(Seconds utc) {
  // Rounding down keeps inDay within 0..86399 for negative times: -1 falls on 1969-12-31 with
  // inDay 86399, which prints 23:59:59.
  const sys_days day = floor<days>(sys_seconds{seconds{utc}});
  const Seconds inDay = utc - duration_cast<seconds>(day.time_since_epoch()).count();
  char time[16];
  std::snprintf(time, sizeof time, "T%02d:%02d:%02dZ", static_cast<int>(inDay / 3600),
                static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
  return FormatDate(utc) + time;
}

std::string WallClock::FormatDate(Seconds utc) {
  const year_month_day ymd{floor<days>(sys_seconds{seconds{utc}})};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return text;
}

std::optional<WallClock::Seconds> WallClock::ParseDate(std::string_view text) {
  // Date looks only at the first ten characters, so trailing text must be refused here.
  if (text.size() != 10) return std::nullopt;
  const std::optional<sys_days> date = Date(text);
  if (!date) return std::nullopt;
  return duration_cast<seconds>(date->time_since_epoch()).count();
}

}  // namespace rr
