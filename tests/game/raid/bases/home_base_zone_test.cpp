/*
 * Tests a home base zone: setting up its slots and owner, telling the owner from an intruder at
 * the trigger, and running its lock timer. MakeBase hands the zone an owner, a number of slots and
 * optional items to place at the start. An owner who enters delivers the carried item into the
 * lowest free slot, while an intruder sets the guard chasing until it leaves. The lock keeps two
 * values, remainingTime and totalTime, that are brought into line on the next tick.
 */
#include "game/raid/bases/home_base_zone.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/raid/bases/base_slot_manager.h"
#include "tests/game/raid/economy_fixture.h"

namespace rr::testing {
namespace {

class HomeBaseZoneTest : public EconomyFixture {};

TEST_F(HomeBaseZoneTest, FreeAndLastPlacedIndicesAreTheLowestOnes) {
  BaseGuardController* guard = MakeGuard("Guard");
  HomeBaseZone* zone = MakeBase("Base", guard, 6);
  EXPECT_EQ(zone->occupied.size(), 6u);
  EXPECT_EQ(zone->GetFreePointIndex(), 0);
  // -1 stands for no such index, both for an empty base here and for a full one below.
  EXPECT_EQ(zone->GetLastPlacedIndex(), -1);
  zone->occupied[0] = zone->occupied[2] = true;
  EXPECT_EQ(zone->GetFreePointIndex(), 1);
  // With 0 and 2 taken the answer is 0, the lowest occupied index, and not the most recent or
  // highest one.
  EXPECT_EQ(zone->GetLastPlacedIndex(), 0);
  zone->occupied.assign(6, true);
  EXPECT_EQ(zone->GetFreePointIndex(), -1);
}

TEST_F(HomeBaseZoneTest, SetUpWiresSlotsOwnerAndPrePlacedItemsAndIgnoresExtras) {
  BaseGuardController* guard = MakeGuard("Guard");
  PickableObject* a = MakeItem("A", 100);
  PickableObject* b = MakeItem("B", 200, 5, ItemAcquisitionType::Reward);
  PickableObject* extra = MakeItem("Extra", 300, 5, ItemAcquisitionType::Reward);
  // Three items go to two slots. The one left over must stay untouched: no parent, still a Reward,
  // and index -1 when looked up.
  HomeBaseZone* zone = MakeBase("Base", guard, 2, {a, b, extra});

  EXPECT_EQ(guard->HomeBaseZone.get(), zone);
  for (int i = 0; i < 2; ++i) {
    BaseSlotManager* slot = zone->placementPoints[i].get();
    EXPECT_EQ(slot->slotIndex, i);
    EXPECT_EQ(slot->zone.get(), zone);
    EXPECT_EQ(slot->baseOwner.get(), static_cast<IOwner*>(guard));
  }
  EXPECT_EQ(zone->occupied, (std::vector<bool>{true, true}));
  EXPECT_EQ(b->CurrentSlot.get(), zone->placementPoints[1].get());
  EXPECT_EQ(b->itemType, ItemAcquisitionType::Free);
  EXPECT_EQ(zone->GetSlotIndexForObject(b), 1);
  EXPECT_EQ(b->baseOwner.get(), static_cast<IOwner*>(guard));

  EXPECT_EQ(extra->transform()->parent(), nullptr);
  EXPECT_EQ(extra->itemType, ItemAcquisitionType::Reward);
  EXPECT_EQ(zone->GetSlotIndexForObject(extra), -1);
  EXPECT_EQ(Coins(), kStartCoins);  // guard slots pay no bonus
}

TEST_F(HomeBaseZoneTest, PlayerBaseMakesThePlayerItsOwnerOpensAndPaysPrePlacedBonuses) {
  PlayerCharacterController* player = MakePlayer();
  PickableObject* item = MakeItem("Starter", 500);
  HomeBaseZone* zone = MakeBase("PlayerBase", player, 8, {item, nullptr});

  EXPECT_EQ(player->zone.get(), zone);
  EXPECT_EQ(zone->GetOwnerInterface(), static_cast<IOwner*>(player));
  EXPECT_FALSE(zone->IsBaseLocked);
  EXPECT_EQ(zone->GetFreePointIndex(), 1);  // the empty entry leaves slot 1 free
  EXPECT_EQ(Coins(), kStartCoins + 50);
}

TEST_F(HomeBaseZoneTest, OwnerDeliversTheCarriedItemIntoTheFirstFreeSlot) {
  PlayerCharacterController* player = MakePlayer();
  HomeBaseZone* zone = MakeBase("PlayerBase", player, 3);
  // Marking slot 0 taken sends the item to slot 1, so the test tells a search for a free slot from
  // a plain use of the first.
  zone->occupied[0] = true;
  PickableObject* item = MakeItem("Loot", 1200);
  world.Tick(0.02f);
  player->carriedItem = item;
  item->PickUp(player->carryPoint.get());

  zone->OnTriggerEnter(*playerCollider);

  BaseSlotManager* slot = zone->placementPoints[1].get();
  EXPECT_FALSE(player->HasItem());
  EXPECT_TRUE(player->PlayerInBase);
  EXPECT_EQ(item->CurrentSlot.get(), slot);
  EXPECT_EQ(item->transform()->parent(), slot->transform());
  EXPECT_FALSE(item->isPickedUp);
  EXPECT_TRUE(zone->occupied[1]);
  EXPECT_TRUE(slot->isEarning);
  EXPECT_EQ(Coins(), kStartCoins + 120);

  zone->OnTriggerExit(*playerCollider);
  EXPECT_FALSE(player->PlayerInBase);
}

TEST_F(HomeBaseZoneTest, FullBaseLeavesTheItemCarriedYetEndsTheCarryingPose) {
  PlayerCharacterController* player = MakePlayer();
  HomeBaseZone* zone = MakeBase("PlayerBase", player, 2);
  zone->occupied.assign(2, true);
  PickableObject* item = MakeItem("Loot", 1200);
  world.Tick(0.02f);
  player->carriedItem = item;
  item->PickUp(player->carryPoint.get());
  // The carrying pose is set by hand so that its end can be seen. With both slots taken the item
  // stays in hand, but the layer weight and HandUp are reset all the same.
  player->animator->SetLayerWeight(1, 1);
  player->animator->SetBool("HandUp", true);

  zone->OnTriggerEnter(*playerCollider);

  EXPECT_EQ(player->GetCarriedItem(), item);
  EXPECT_EQ(item->transform()->parent(), player->carryPoint.get());
  EXPECT_EQ(Coins(), kStartCoins);
  EXPECT_FLOAT_EQ(player->animator->GetLayerWeight(1), 0);
  EXPECT_FALSE(player->animator->GetBool("HandUp"));
}

TEST_F(HomeBaseZoneTest, IntruderSetsTheGuardOnItOnceOnEnteringAndCallsItOffOnLeaving) {
  BakeFloor();
  BaseGuardController* guard = MakeGuard("Guard");
  HomeBaseZone* zone = MakeBase("EnemyBase", guard, 2);
  PlayerCharacterController* player = MakePlayer();
  world.Tick(0.02f);

  zone->OnTriggerEnter(*playerCollider);
  EXPECT_TRUE(zone->hasIntruderInside);
  EXPECT_EQ(guard->currentState, State::Chase);
  EXPECT_EQ(guard->targetPlayer.get(), player->transform());
  // Steal is planted as a marker: a second report would put the guard back into Chase.
  guard->currentState = State::Steal;  // staying does not report again
  zone->OnTriggerStay(*playerCollider);
  zone->OnTriggerStay(*playerCollider);
  EXPECT_EQ(guard->currentState, State::Steal);
  EXPECT_FALSE(player->PlayerInBase);

  zone->OnTriggerExit(*playerCollider);
  EXPECT_FALSE(zone->hasIntruderInside);
  // Leaving clears the target too, so the guard does not go on after a player outside its base.
  EXPECT_EQ(guard->currentState, State::Patrol);
  EXPECT_EQ(guard->targetPlayer.get(), nullptr);
}

TEST_F(HomeBaseZoneTest, HandlePlacementForANonOwnerReportsUnauthorizedAccess) {
  BakeFloor();
  BaseGuardController* guard = MakeGuard("Guard");
  HomeBaseZone* zone = MakeBase("EnemyBase", guard, 2);
  // The intruder is another guard here, so the report cannot depend on the trespasser being the
  // player.
  BaseGuardController* other = MakeGuard("Other", {3, 0, 0});
  world.Tick(0.02f);
  // An unauthorised placement sets the owner on the intruder; the theft report then chases it.
  zone->HandlePlacement(other, other->transform(), false, true);
  EXPECT_EQ(guard->targetPlayer.get(), other->transform());
  EXPECT_EQ(guard->currentState, State::Chase);
  EXPECT_TRUE(zone->hasIntruderInside);
}

TEST_F(HomeBaseZoneTest, AddTimeAndLockBaseArithmetic) {
  // AddTime raises remaining and lifts total only if it is passed: 5 + 40 = 45 lifts 30 to 45,
  // while 5 + 10 = 15 leaves 30. LockBase also adds to remaining, giving 25, but sets total to its
  // own 20, so remaining exceeds total until the next tick cuts it to 20.
  struct Case {
    const char* what;
    float remaining, total;
    bool addTime;
    float amount;
    float expectRemaining, expectTotal, afterClamp;
  };
  const Case cases[] = {
      {"AddTime(10) on 5 of 30", 5, 30, true, 10, 15, 30, 15},
      {"AddTime(40) on 5 of 30", 5, 30, true, 40, 45, 45, 45},
      {"LockBase(20) on 5 left", 5, 30, false, 20, 25, 20, 20},
  };
  BaseGuardController* guard = MakeGuard("Guard");
  HomeBaseZone* zone = MakeBase("EnemyBase", guard, 1);
  world.Tick(0.02f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zone->remainingTime = c.remaining;
    zone->totalTime = c.total;
    if (c.addTime)
      zone->AddTime(c.amount);
    else
      zone->LockBase(c.amount);
    EXPECT_TRUE(zone->IsBaseLocked);
    EXPECT_FLOAT_EQ(zone->remainingTime, c.expectRemaining);
    EXPECT_FLOAT_EQ(zone->totalTime, c.expectTotal);
    // One millisecond is enough to run the clamp and too short to count down beyond the 0.002
    // tolerance.
    world.Tick(0.001f);
    EXPECT_NEAR(zone->remainingTime, c.afterClamp, 0.002f);
  }
}

TEST_F(HomeBaseZoneTest, PlayerBaseUnlocksItselfAtZeroWhileAGuardBaseStaysLocked) {
  PlayerCharacterController* player = MakePlayer();
  BaseGuardController* guard = MakeGuard("Guard");
  HomeBaseZone* mine = MakeBase("PlayerBase", player, 1);
  HomeBaseZone* theirs = MakeBase("EnemyBase", guard, 1);
  // The two bases get the same widgets and later the same 1.5 s lock, so their behaviour at zero
  // can be compared directly.
  for (HomeBaseZone* z : {mine, theirs}) {
    World::BuildScope scope(world);
    GameObject* t = GameObject::Create(z->gameObject()->name + "Timer");
    z->timerText = t->AddComponent<Text>();
    z->LockIcon = GameObject::Create("Lock");
    z->UnlockIcon = GameObject::Create("Unlock");
  }
  world.Tick(0.02f);
  mine->LockBase(1.5f);
  theirs->LockBase(1.5f);
  world.Tick(0.1f);
  EXPECT_EQ(mine->timerText->text, "1s");  // 1.4 rounds down
  EXPECT_TRUE(mine->LockIcon->activeSelf());
  EXPECT_FALSE(mine->UnlockIcon->activeSelf());

  Run(2, 0.1f);
  EXPECT_FALSE(mine->IsBaseLocked);
  EXPECT_EQ(mine->timerText->text, "");  // an open base shows no time
  EXPECT_FALSE(mine->LockIcon->activeSelf());
  EXPECT_TRUE(mine->UnlockIcon->activeSelf());

  // At zero a guard's base stops counting but remains locked; it takes a call from outside, such
  // as the base cycle's switch, to open it.
  EXPECT_TRUE(theirs->IsBaseLocked);
  EXPECT_EQ(theirs->timerText->text, "0s");
  EXPECT_TRUE(theirs->LockIcon->activeSelf());
}

TEST_F(HomeBaseZoneTest, AddCoinsCreditsOnlyAPlayerOwner) {
  PlayerCharacterController* player = MakePlayer();
  BaseGuardController* guard = MakeGuard("Guard");
  HomeBaseZone* mine = MakeBase("PlayerBase", player, 1);
  HomeBaseZone* theirs = MakeBase("EnemyBase", guard, 1);
  mine->AddCoins(250);
  theirs->AddCoins(250);
  // One credit of 250, not two, shows that the call on the guard's base paid nothing.
  EXPECT_EQ(Coins(), kStartCoins + 250);
}

}  // namespace
}  // namespace rr::testing
