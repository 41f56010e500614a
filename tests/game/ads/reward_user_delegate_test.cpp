/*
 * Checks the callback slot that rewards are paid through: assignment replaces everything in it,
 * Add appends and returns a handle, and Remove takes out only the callback with that handle.
 */
#include "game/ads/reward_user_delegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr {
namespace {

TEST(RewardUserDelegateTest, AssigningReplacesTheSlotEvenFromInsideACall) {
  std::vector<std::string> paid;
  // The lambda captures slot by reference and overwrites the callback that is running; the push
  // before the assignment shows which one ran.
  RewardUserDelegate slot = [&] {
    paid.push_back("first");
    slot = [&] { paid.push_back("second"); };  // the next request's callback
  };
  slot();
  EXPECT_EQ(paid, std::vector<std::string>{"first"});  // the new callback waits for the next reward
  slot();
  EXPECT_EQ(paid, (std::vector<std::string>{"first", "second"}));
  slot = nullptr;
  EXPECT_FALSE(slot);
  // Calling an empty slot does nothing, so callers need no check first.
  slot();
  EXPECT_EQ(paid.size(), 2u);
}

TEST(RewardUserDelegateTest, RemoveTakesOutExactlyItsOwnCallback) {
  std::vector<std::string> paid;
  RewardUserDelegate slot;
  const auto screen = slot.Add([&] { paid.push_back("screen"); });
  slot.Add([&] { paid.push_back("other"); });
  EXPECT_TRUE(slot.Remove(screen));
  slot();
  EXPECT_EQ(paid, std::vector<std::string>{"other"});

  const auto stale = slot.Add([&] { paid.push_back("stale"); });
  slot = [&] { paid.push_back("latest"); };
  EXPECT_FALSE(slot.Remove(stale));  // replaced already: the latest callback stays
  EXPECT_EQ(slot.size(), 1u);
  // A null callback gets the handle 0.
  EXPECT_EQ(slot.Add(nullptr), 0u);
}

}  // namespace
}  // namespace rr
