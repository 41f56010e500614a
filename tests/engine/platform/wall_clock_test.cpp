/*
 * Pins down a wall clock that converts between UTC seconds and ISO 8601 text, runs on with engine
 * ticks once set, and stops at the ends of the four-digit years. The clock is static state shared
 * between tests, so the fixture returns it to system time after each one.
 */
#include "engine/platform/wall_clock.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace rr {
namespace {

class WallClockTest : public ::testing::Test {
 protected:
  // Without this a time set in one test would carry over, and the next could not start with
  // isSet() false.
  void TearDown() override { WallClock::UseSystemClock(); }
  World world;
};

// Seconds may be left out, and a date alone means midnight: 1798243140 - 1798156800 is 86340 s, or
// 23:59. Days are checked against the month, so 29 February passes in 2024 while 30 February is
// refused.
TEST_F(WallClockTest, IsoTextsRoundTripAndBadOnesAreRefused) {
  struct Case {
    const char* text;
    WallClock::Seconds utc;  // -1: refused
  } cases[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"2026-12-25T23:59:00Z", 1798243140},
      {"2026-12-25T23:59Z", 1798243140},
      {"2026-12-25", 1798156800},
      {"2024-02-29T12:00:00Z", 1709208000},
      {"2026-02-30T00:00:00Z", -1},
      {"2026-13-01", -1},
      {"2026-12-25T24:00:00Z", -1},
      {"2026-12-25T23:59:00", -1},   // no zone: not UTC for sure
      {"2026-12-25 23:59:00Z", -1},
      {"26-12-25", -1},
      {"2026-1-05", -1},
      {"+026-12-25", -1},
      {"", -1},
      {"yesterday", -1},
  };
  for (const Case& c : cases) {
    auto parsed = WallClock::ParseIso8601(c.text);
    if (c.utc < 0) {
      EXPECT_FALSE(parsed) << c.text;
    } else {
      // An ASSERT, because the next line dereferences the result.
      ASSERT_TRUE(parsed) << c.text;
      EXPECT_EQ(*parsed, c.utc) << c.text;
    }
  }
  EXPECT_EQ(WallClock::FormatIso8601(1798243140), "2026-12-25T23:59:00Z");
  EXPECT_EQ(WallClock::FormatDate(1798243140), "2026-12-25");
  // Two minutes after 23:59 falls on the next day.
  EXPECT_EQ(WallClock::FormatDate(1798243140 + 120), "2026-12-26");
  EXPECT_EQ(WallClock::ParseDate("2026-12-25"), 1798156800);
  EXPECT_FALSE(WallClock::ParseDate("2026-12-25T00:00Z"));
  EXPECT_FALSE(WallClock::ParseDate("not a date"));
}

TEST_F(WallClockTest, ASetClockRunsOnWithEngineTimeAndAdvances) {
  EXPECT_FALSE(WallClock::isSet());
  EXPECT_GT(WallClock::Now(), 1700000000) << "the system clock";

  WallClock::Set(1000);
  EXPECT_TRUE(WallClock::isSet());
  EXPECT_EQ(WallClock::Now(), 1000);
  // Only ticks pass here, so the move from 1000 to 1003 comes from engine time.
  for (int i = 0; i < 150; ++i) world.Tick(0.02f);  // 3 s
  EXPECT_EQ(WallClock::Now(), 1003);
  WallClock::Advance(86400);
  EXPECT_EQ(WallClock::Now(), 87403);
  WallClock::Advance(-90000);
  // 87403 - 90000 = -2597: times before 1970 are allowed.
  EXPECT_EQ(WallClock::Now(), -2597);

  WallClock::UseSystemClock();
  // Advancing from system time turns the clock into a set one.
  WallClock::Advance(60);  // from the system time on
  EXPECT_TRUE(WallClock::isSet());
  EXPECT_GT(WallClock::Now(), 1700000000);
}

// A script's "clock advance 3e38" once took the clock past what a 64-bit count of seconds holds.
TEST_F(WallClockTest, AdvancingStopsAtTheYearsItsTextCanSay) {
  struct Case {
    double seconds;
    const char* reads;
  } cases[] = {
      {3e38, "9999-12-31T23:59:59Z"},
      {-3e38, "0000-01-01T00:00:00Z"},
      {1e17, "9999-12-31T23:59:59Z"},
      {-1e12, "0000-01-01T00:00:00Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    WallClock::Set(1798243140);
    WallClock::Advance(c.seconds);
    EXPECT_EQ(WallClock::FormatIso8601(WallClock::Now()), c.reads);
    // The way back is just as far, so it ends at the opposite limit; this shows that the clock
    // does not stick where it stopped.
    WallClock::Advance(-c.seconds);  // and back from the end it stopped at
    EXPECT_NE(WallClock::FormatIso8601(WallClock::Now()), c.reads);
  }
}

}  // namespace
}  // namespace rr
