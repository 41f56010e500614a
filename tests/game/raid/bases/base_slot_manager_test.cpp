/*
 * Tests what happens to an item placed in a base slot: the placement bonus, the purse that fills
 * each second, collecting it by stepping on, and selling the item. SetUp makes a player with a
 * three-slot base and a HUD; Deliver then acts out a delivery by calling the zone's trigger
 * methods directly, without moving the player. Stepping on a slot empties its purse into the
 * balance and makes it the game's ActiveSlot, which OnSellItem then sells from. Guard slots, items
 * without data and slots without a stand point are covered as special cases.
 */
#include "game/raid/bases/base_slot_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/cash_coin_spawner.h"
#include "game/foundation/pref_manager.h"
#include "tests/game/raid/economy_fixture.h"

namespace rr::testing {
namespace {

class BaseSlotManagerTest : public EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    player = MakePlayer({0, 0, -10});
    zone = MakeBase("PlayerBase", player, 3);
    MakeHud();
    world.Tick(0.02f);
  }
  // Delivers an item of this price into the player's base; returns its slot.
  BaseSlotManager* Deliver(int price, int earning = 5) {
    PickableObject* item = MakeItem("Loot", price, earning);
    world.Tick(0.02f);
    // The player's reference and the item's pick-up are both set by hand, so that the two agree
    // when the zone sees its owner enter. The exit that follows lets the next call count as a
    // fresh entry.
    player->carriedItem = item;
    item->PickUp(player->carryPoint.get());
    zone->OnTriggerEnter(*playerCollider);
    zone->OnTriggerExit(*playerCollider);
    return item->CurrentSlot.get();
  }
  std::string Purse(const BaseSlotManager& slot) const { return slot.earningText ? slot.earningText->text : ""; }

  PlayerCharacterController* player = nullptr;
  HomeBaseZone* zone = nullptr;
};

TEST_F(BaseSlotManagerTest, PurseGrowsByTheEarningsEverySecond) {
  BaseSlotManager* slot = Deliver(100, 5);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(Purse(*slot), "Cash: 0");
  EXPECT_TRUE(slot->earningText->gameObject()->activeSelf());
  // Payment comes in whole seconds: nothing at 0.96 s, 5 at 1.02 s. As the leftover 0.02 s is
  // dropped, the second payment needs another full second.
  Run(0.96f);
  EXPECT_EQ(slot->generatedCashValue(), 0);
  Run(0.06f);
  EXPECT_EQ(slot->generatedCashValue(), 5);
  Run(1.02f);  // what ran over the first second was dropped
  EXPECT_EQ(slot->generatedCashValue(), 10);
  EXPECT_EQ(Purse(*slot), "Cash: 10");
}

// A purse that would pass the 32-bit maximum stops there, and so does the balance it is
// collected into.
TEST_F(BaseSlotManagerTest, PurseAndBalanceStopAtTheMaximum) {
  constexpr int max = std::numeric_limits<std::int32_t>::max();
  // max / 2 + 1 is 1073741824, so two payments add up to 2147483648, one more than a 32-bit int
  // can hold. The second payment has to stop at the maximum and the third must leave it there.
  BaseSlotManager* slot = Deliver(100, max / 2 + 1);
  ASSERT_NE(slot, nullptr);
  Run(3.1f);
  EXPECT_EQ(slot->generatedCashValue(), max);
  EXPECT_EQ(Purse(*slot), "Cash: " + std::to_string(max));
  PrefManager::SetCoins(max - 5);
  slot->OnTriggerEnter(*playerCollider);
  EXPECT_EQ(Coins(), max);
}

TEST_F(BaseSlotManagerTest, PlacementBonusSellPriceAndSellText) {
  // The bonus is a tenth of the price and the sale pays half, both rounded down: 999 gives 99 and
  // 499.
  struct Case { int price; int bonus; int sell; const char* text; };
  const Case cases[] = {
      {999, 99, 499, "Sell (499)"},
      {0, 0, 0, "Sell (0)"},
      {2400, 240, 1200, "Sell (1.2K)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    const int before = Coins();
    BaseSlotManager* slot = Deliver(c.price);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(Coins(), before + c.bonus);

    slot->OnTriggerEnter(*playerCollider);
    EXPECT_TRUE(ui->SellBtn->gameObject()->activeSelf());
    EXPECT_EQ(SellText(*ui), c.text);
    EXPECT_EQ(game->ActiveSlot.get(), slot);

    game->OnSellItem();
    // No time has passed since the delivery, so the purse is empty and the total holds only the
    // bonus and the sale, 240 + 1200 for the item priced 2400.
    EXPECT_EQ(Coins(), before + c.bonus + c.sell);
    EXPECT_FALSE(ui->SellBtn->gameObject()->activeSelf());
    EXPECT_EQ(game->ActiveSlot.get(), nullptr);
    EXPECT_FALSE(slot->isEarning);
    world.Tick(0.02f);  // the sold item is gone at the end of the frame
    EXPECT_EQ(slot->currentObject.get(), nullptr);
    EXPECT_EQ(slot->transform()->Find("Loot"), nullptr);
  }
}

TEST_F(BaseSlotManagerTest, SellingFreesTheSlotForTheNextPlacement) {
  BaseSlotManager* first = Deliver(100);
  BaseSlotManager* second = Deliver(100);
  ASSERT_EQ(first->slotIndex, 0);
  ASSERT_EQ(second->slotIndex, 1);
  first->SellItem();
  EXPECT_FALSE(zone->occupied[0]);
  EXPECT_EQ(zone->GetFreePointIndex(), 0);
  world.Tick(0.02f);
  EXPECT_EQ(Deliver(100), first);
}

TEST_F(BaseSlotManagerTest, SteppingOnCollectsThePurseAndOffersTheSaleWhoseCoinsFly) {
  // A coin layer so the walk-on effect can be counted.
  GameObject* layer = nullptr;
  {
    World::BuildScope scope(world);
    layer = GameObject::Create("CoinLayer", ui->transform());
    layer->AddComponent<RectTransform>();
    GameObject* box = GameObject::Create("CoinBox", layer->transform());
    auto* spawner = GameObject::Create("Coins")->AddComponent<CashCoinSpawner>();
    spawner->CoinTemplate = Prefab{"Coin", [](GameObject& root) { root.AddComponent<Image>(); }};
    spawner->CoinBox = box->AddComponent<RectTransform>();
    spawner->Parent = layer->transform();
  }

  // A price of 8 earns a bonus of 0, and two payments of 7 make the 14 collected below; small
  // amounts keep the flying coins few enough to count one by one.
  BaseSlotManager* slot = Deliver(8, 7);
  const int afterBonus = Coins();
  Run(2.06f);
  slot->OnTriggerEnter(*playerCollider);
  EXPECT_EQ(Coins(), afterBonus + 14);
  EXPECT_EQ(Purse(*slot), "Cash: 0");
  Run(0.2f);
  // One child of the layer is CoinBox itself, so it is left out of the count.
  EXPECT_EQ(layer->transform()->childCount() - 1, 14 + 8);  // the collected purse, then the price

  // With an empty purse nothing is credited, but the sale is still offered.
  slot->OnTriggerExit(*playerCollider);
  EXPECT_FALSE(ui->SellBtn->gameObject()->activeSelf());
  slot->OnTriggerEnter(*playerCollider);
  EXPECT_EQ(Coins(), afterBonus + 14);
  EXPECT_TRUE(ui->SellBtn->gameObject()->activeSelf());

  // Selling shows its coins flying from the slot, as many as it pays.
  Run(2);
  ASSERT_EQ(layer->transform()->childCount(), 1) << "the earlier coins have landed";
  slot->SellItem();
  Run(0.2f);
  EXPECT_EQ(layer->transform()->childCount() - 1, 8 / 2);
}

TEST_F(BaseSlotManagerTest, EarningsAfterCollectingAreLostWhenSoldFromTheSlot) {
  BaseSlotManager* slot = Deliver(100, 5);
  slot->OnTriggerEnter(*playerCollider);
  Run(1.02f);
  EXPECT_EQ(slot->generatedCashValue(), 5);
  const int before = Coins();
  slot->SellItem();
  // Selling pays half of 100 and nothing from the purse: the 5 coins earned since the last
  // collection are discarded.
  EXPECT_EQ(Coins(), before + 50);
  EXPECT_EQ(slot->generatedCashValue(), 0);
}

TEST_F(BaseSlotManagerTest, AGuardSlotHoldsItsItemWithoutBonusOrEarnings) {
  BaseGuardController* guard = MakeGuard("Guard");
  HomeBaseZone* theirs = MakeBase("EnemyBase", guard, 2);
  PickableObject* item = MakeItem("Loot", 1000, 50, ItemAcquisitionType::Reward);
  world.Tick(0.02f);
  guard->carriedItem = item;
  item->PickUp(guard->transform());
  const int before = Coins();
  theirs->OnTriggerEnter(*guard->GetComponent<Collider>());

  BaseSlotManager* slot = item->CurrentSlot.get();
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(guard->GetCarriedItem(), nullptr);
  EXPECT_EQ(item->itemType, ItemAcquisitionType::Free);
  EXPECT_FALSE(slot->isEarning);
  Run(3);
  EXPECT_EQ(slot->generatedCashValue(), 0);
  EXPECT_EQ(Coins(), before);
}

TEST_F(BaseSlotManagerTest, AnItemWithoutDataEarnsOneCoinASecondAndPaysNoBonus) {
  PickableObject* item = MakeItem("Plain", 0);
  // Without data there is no price to take a tenth of, and the earning rate falls back to 1.
  item->data.reset();
  world.Tick(0.02f);
  const int before = Coins();
  zone->placementPoints[2]->AssignObject(item);
  EXPECT_EQ(Coins(), before);
  Run(1.02f);
  EXPECT_EQ(zone->placementPoints[2]->generatedCashValue(), 1);
  zone->placementPoints[2]->AssignObject(nullptr);  // nothing happens
  EXPECT_EQ(zone->placementPoints[2]->currentObject.get(), item);
}

TEST_F(BaseSlotManagerTest, ASlotWithoutAStandPointKeepsTheItemOnTheSlotItself) {
  BaseSlotManager* slot = zone->placementPoints[0].get();
  // With ObjPos empty the slot's own transform is the parent, and the item must sit at its origin
  // and go on earning.
  slot->ObjPos.reset();
  BaseSlotManager* used = Deliver(100);
  ASSERT_EQ(used, slot);
  PickableObject* item = slot->currentObject.get();
  EXPECT_EQ(item->transform()->parent(), slot->transform());
  EXPECT_EQ(item->transform()->localPosition(), Vec3::zero);
  EXPECT_TRUE(slot->isEarning);
}

}  // namespace
}  // namespace rr::testing
