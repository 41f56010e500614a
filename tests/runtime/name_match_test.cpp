/*
 * Runs NameContains over a table of names and words, checking that a word is found at the start,
 * middle or end whatever its case, and never in an empty name.
 */
#include "runtime/name_match.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

TEST(NameMatch, FindsTheWordIgnoringCase) {
  struct Case {
    const char* name;
    const char* word;
    bool found;
  } cases[] = {
      {"AttackBlend", "attack", true}, {"PlayerKnockDown", "KNOCK", true}, {"ui/RoundKnob", "knob", true},
      {"Idle", "attack", false},       {"", "hit", false},                 {"Hi", "hit", false},
      {"GetUp", "getup", true},
  };
  for (const Case& c : cases) EXPECT_EQ(NameContains(c.name, c.word), c.found) << c.name << " / " << c.word;
}

}  // namespace
}  // namespace rr
