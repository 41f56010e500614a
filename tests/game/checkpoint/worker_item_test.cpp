/*
 * Switches one item off and on 2000 times and checks that every enable draws a new price, with all
 * 70 whole numbers from 30 to 99 turning up.
 */
#include "game/checkpoint/worker_item.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/world.h"

namespace rr::checkpoint {
namespace {

TEST(WorkerItemTest, EveryEnableDrawsAPriceFromThirtyToNinetyNine) {
  World world;
  auto* item = GameObject::Create("Goods")->AddComponent<WorkerItem>();
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    item->gameObject()->SetActive(false);
    item->gameObject()->SetActive(true);
    seen.insert(item->Price);
  }
  EXPECT_EQ(*seen.begin(), 30);
  EXPECT_EQ(*seen.rbegin(), 99);
  EXPECT_EQ(seen.size(), 70u);
}

}  // namespace
}  // namespace rr::checkpoint
