/*
 * Steps through the hand-over at the store counter and checks the state between its stages: goods
 * gliding to the keeper, credit, shelf, departure for the pay point. The run lengths add up along
 * that schedule, so changing one shifts the later checks. The other tests cover workers who must
 * not be served and a store whose keeper and shelves are gone.
 */
#include "game/checkpoint/store_zone.h"

#include <gtest/gtest.h>

#include "tests/game/checkpoint/checkpoint_fixture.h"

namespace rr::checkpoint::test {
namespace {

class StoreZoneTest : public CheckpointTest {
 protected:
  void SetUp() override {
    CheckpointTest::SetUp();
    BuildHub();
  }
};

// Entry puts the worker at the counter; 1 s of glide to the keeper and the credit; 0.5 s later
// the goods are on a shelf; 2.5 s more and the worker walks to the pay point.
TEST_F(StoreZoneTest, TheHandOverCreditsOnceAndSendsTheWorkerOn) {
  PlayerPrefs::SetInt(PrefKeys::FactoryCoin, 100);
  WorkerInventory* w = MakeWorker(ItemType::Legit);
  WorkerItem* goods = w->carriedItem.get();
  const int price = goods->Price;
  store->OnTriggerEnter(BodyOf(w));
  store->OnTriggerEnter(BodyOf(w));  // the trigger firing twice starts no second hand-over
  EXPECT_EQ(w->transform()->position(), storeSpot->position());
  EXPECT_EQ(goods->transform()->parent(), store->transform());
  EXPECT_EQ(store->purchasedItem.get(), goods->transform());

  Run(0.5f);
  // Halfway through the glide of 1 s the goods should be half the distance from hand to keeper
  // away; the tolerance absorbs the frame steps.
  EXPECT_NEAR(Distance(goods->transform()->position(), store->StoreKeeper->position()),
              Distance(store->StoreKeeper->position(), w->handSlot->position()) * 0.5f, 0.15f);
  EXPECT_FALSE(w->hasDeposited);
  // This brings the time to 1.05 s, just past the glide. Goods, deposit flag and cash must have
  // changed together.
  Run(0.55f);
  EXPECT_TRUE(w->hasDeposited);
  EXPECT_EQ(FactoryCash(), 100 + price);
  EXPECT_EQ(goods->transform()->position(), store->StoreKeeper->position());

  Run(0.5f);
  const Vector3 onShelf = goods->transform()->position();
  // Either shelf is a valid choice, so the test finds out which one holds the goods and takes the
  // height from that one.
  const bool first = store->ShelfArea1->worldGeometry().WorldBounds().Contains(onShelf);
  const bool second = store->ShelfArea2->worldGeometry().WorldBounds().Contains(onShelf);
  EXPECT_TRUE(first || second);
  const BoxCollider* shelf = first ? store->ShelfArea1.get() : store->ShelfArea2.get();
  EXPECT_FLOAT_EQ(onShelf.y, shelf->worldGeometry().WorldBounds().min().y);  // standing on the shelf's floor
  EXPECT_NE(w->CurrentTargetPos.get(), payPoint);

  // The total is now 4.05 s, just over the 1 + 0.5 + 2.5 = 4 s of the whole sequence.
  Run(2.5f);
  EXPECT_EQ(w->CurrentTargetPos.get(), payPoint);
  store->OnTriggerEnter(BodyOf(w));  // back in the volume after the hand-over
  // 4.5 s is longer than a full hand-over, so a second credit would have shown up by the end.
  Run(4.5f);
  EXPECT_EQ(FactoryCash(), 100 + price);
}

TEST_F(StoreZoneTest, WorkersWithoutGoodsOrWithGoodsOfNoKindAreNotServed) {
  WorkerInventory* empty = MakeWorker(ItemType::None);
  WorkerInventory* odd = MakeWorker(ItemType::None);
  // This worker does hold something, but its kind is None, a case apart from an empty hand. The
  // goods must stay in the hand slot.
  odd->carriedItem = Instantiate(Goods("Odd", ItemType::None), odd->handSlot.get())->GetComponent<WorkerItem>();
  for (WorkerInventory* w : {empty, odd}) store->OnTriggerEnter(BodyOf(w));
  Run(5);
  EXPECT_FALSE(empty->hasDeposited);
  EXPECT_FALSE(odd->hasDeposited);
  EXPECT_EQ(FactoryCash(), 0);
  EXPECT_EQ(odd->carriedItem->transform()->parent(), odd->handSlot.get());
}

TEST_F(StoreZoneTest, WithoutKeeperOrShelvesTheGoodsStayPutAndAreCreditedOnce) {
  world.Destroy(store->StoreKeeper->gameObject());
  world.Destroy(store->ShelfArea1->gameObject());
  world.Destroy(store->ShelfArea2->gameObject());
  Tick();
  WorkerInventory* w = MakeWorker(ItemType::Stolen);
  store->OnTriggerEnter(BodyOf(w));
  // The position is read after entry, so it is the place at the counter that must not change
  // during the hand-over.
  const Vector3 held = w->carriedItem->transform()->position();
  // The timing is the same with nothing to glide to: after 4.1 s the worker is credited and on the
  // way. The cash started at 0, so it equals one price exactly.
  Run(4.1f);
  EXPECT_TRUE(w->hasDeposited);
  EXPECT_EQ(FactoryCash(), w->carriedItem->Price);
  EXPECT_EQ(w->carriedItem->transform()->position(), held);
  EXPECT_EQ(w->CurrentTargetPos.get(), payPoint);
}

}  // namespace
}  // namespace rr::checkpoint::test
