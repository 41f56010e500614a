#include "game/raid/hud/event.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace rr {
namespace {

TEST(EventTest, SubscriptionsEndWithTheirOwnerAndMayChangeDuringAnInvocation) {
  Event<int> event;
  std::vector<int> heard;
  std::optional<Event<int>::Subscription> late;
  Event<int>::Subscription second;

  auto first = event.Subscribe([&](int v) {
    heard.push_back(v);
    second.Reset();  // ends a later listener of the same invocation
    if (!late) late = event.Subscribe([&](int w) { heard.push_back(100 + w); });
  });
  second = event.Subscribe([&](int v) { heard.push_back(-v); });

  event.Invoke(1);
  EXPECT_EQ(heard, (std::vector<int>{1}));  // the ended one is skipped, the new one waits
  event.Invoke(2);
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 102}));
  EXPECT_EQ(event.listenerCount(), 2u);

  {
    auto moved = std::move(first);
    EXPECT_FALSE(first.active());
    EXPECT_TRUE(moved.active());
  }  // the moved-to subscription ends here
  late.reset();
  EXPECT_TRUE(event.empty());
  event.Invoke(3);
  EXPECT_EQ(heard.size(), 3u);
}

TEST(EventTest, ASubscriptionOutlivingItsEventIsHarmless) {
  Event<bool>::Subscription sub;
  {
    Event<bool> event;
    sub = event.Subscribe([](bool) {});
    EXPECT_TRUE(sub.active());
  }
  EXPECT_FALSE(sub.active());
  sub.Reset();
}

}  // namespace
}  // namespace rr
