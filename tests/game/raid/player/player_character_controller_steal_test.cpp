// The player character's side of stealing: search, pick button, the three takes, carrying and
// dropping, and the rewarded base-open button.
#include <gtest/gtest.h>

#include "engine/ui/text.h"

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/ui/button.h"
#include "game/ads/admob_ads_manager.h"
#include "game/raid/bases/laser_barrier_controller.h"
#include "tests/game/raid/economy_fixture.h"

namespace rr::testing {
namespace {

// The player at the origin facing +z; the search centre is then (0, 0.05, 0.06).
class PlayerStealTest : public EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    // The callback is static and outlives a test. Clearing it before and after keeps one test from
    // running a callback that belongs to the player of another.
    AdmobAdsManager::NotifyReward = nullptr;
    player = MakePlayer();
    // Short enough that items 1 to 1.5 from the search centre are in reach, while those parked 30
    // or 40 units away are not.
    player->stealRange = 2;
    MakeHud();
  }
  void TearDown() override {
    AdmobAdsManager::NotifyReward = nullptr;
    EconomyFixture::TearDown();
  }
  // Items are placed from this point and not from the player's feet, so the offset added to it is
  // exactly the distance the search measures.
  Vector3 Centre() const { return {0, 0.05f, 0.06f}; }
  // Reads the object's own active flag, not that of its parents. There are two overloads because
  // some HUD fields are buttons and others plain objects.
  bool Shown(const Ref<Button>& b) const { return b->gameObject()->activeSelf(); }
  bool Shown(const Ref<GameObject>& g) const { return g->activeSelf(); }

  PlayerCharacterController* player = nullptr;
};

TEST_F(PlayerStealTest, OnEqualDistancesTheFirstFoundIsHighlightedAndTheRangeIsStrict) {
  // First and Second both lie 1.5 from the centre. A later item has to be strictly nearer to take
  // over, so the tie stays with the one found first.
  PickableObject* first = MakeItem("First", 10, 5, ItemAcquisitionType::Free, Centre() + Vector3(1.5f, 0, 0));
  MakeItem("Second", 10, 5, ItemAcquisitionType::Free, Centre() + Vector3(-1.5f, 0, 0));
  PickableObject* edge = MakeItem("Edge", 10, 5, ItemAcquisitionType::Free, Centre() + Vector3(0, 0, 2));
  world.Tick(0.02f);
  EXPECT_EQ(player->highlightedItem.get(), first);
  EXPECT_TRUE(Shown(ui->PickBtn));

  // Hiding both leaves Edge as the one candidate, at a distance of exactly 2. The test is distance
  // < range, and 2 < 2 fails; at 1.99 it passes.
  first->gameObject()->SetActive(false);
  GameObject::Find("Second")->SetActive(false);
  world.Tick(0.02f);
  EXPECT_EQ(player->highlightedItem.get(), nullptr);  // exactly at stealRange is out
  EXPECT_FALSE(Shown(ui->PickBtn));

  edge->transform()->SetPosition(Centre() + Vector3(0, 0, 1.99f));
  world.Tick(0.02f);
  EXPECT_EQ(player->highlightedItem.get(), edge);
}

TEST_F(PlayerStealTest, ItemsOfTheOwnBaseAreHighlightedButNotOffered) {
  PickableObject* mine = MakeItem("Mine", 10, 5, ItemAcquisitionType::Free, Centre() + Vector3(1, 0, 0));
  // The type and distance are those of an item that would be offered, so the owner is what keeps
  // the button away.
  mine->baseOwner = player;
  world.Tick(0.02f);
  EXPECT_EQ(player->highlightedItem.get(), mine);
  EXPECT_FALSE(Shown(ui->PickBtn));
}

TEST_F(PlayerStealTest, TheTakeButtonSaysWhatTakingCosts) {
  // The label follows the type first: the price of 10 on the free and the rewarded item is not
  // shown. For a purchase 1500 becomes 1.5K, while 250 is written out.
  struct Case {
    ItemAcquisitionType type;
    int price;
    const char* label;
  } cases[] = {{ItemAcquisitionType::Free, 10, "TAKE"},
               {ItemAcquisitionType::Reward, 10, "VIDEO"},
               {ItemAcquisitionType::Buy, 1500, "BUY 1.5K"},
               {ItemAcquisitionType::Buy, 250, "BUY 250"}};
  for (const Case& c : cases) {
    PickableObject* item = MakeItem("Item", c.price, 5, c.type, Centre() + Vector3(1, 0, 0));
    world.Tick(0.02f);
    ASSERT_TRUE(Shown(ui->PickBtn));
    // The argument includes inactive children, so the text is found whatever its own state.
    Text* label = ui->PickBtn->GetComponentInChildren<Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, c.label);
    // The item must be gone before the next round. Otherwise it would tie with the new one at the
    // same spot, win as the first found, and leave the old label showing.
    Destroy(item->gameObject());
    world.Tick(0.02f);
  }
}

TEST_F(PlayerStealTest, PressingWithNothingHighlightedChangesNothing) {
  // No item is near, so the search would not show these buttons. They are shown by hand to prove
  // that the press returns before it hides anything.
  ui->PickBtn->gameObject()->SetActive(true);
  ui->BuyBtn->gameObject()->SetActive(true);
  player->OnStealButtonPressed();
  EXPECT_TRUE(Shown(ui->PickBtn));
  EXPECT_TRUE(Shown(ui->BuyBtn));
  EXPECT_FALSE(player->HasItem());
}

TEST_F(PlayerStealTest, AFreeItemIsTakenAtOnceWithTheCarryingPoseAndTheHint) {
  PickableObject* item = MakeItem("Loot", 10, 5, ItemAcquisitionType::Free, Centre() + Vector3(1, 0, 0));
  world.Tick(0.02f);
  player->OnStealButtonPressed();
  EXPECT_EQ(player->GetCarriedItem(), item);
  EXPECT_EQ(item->transform()->parent(), player->carryPoint.get());
  EXPECT_EQ(player->highlightedItem.get(), nullptr);
  // The pose needs both parts: the weight of layer 1 and the HandUp bool.
  EXPECT_FLOAT_EQ(player->animator->GetLayerWeight(1), 1);
  EXPECT_TRUE(player->animator->GetBool("HandUp"));
  EXPECT_FALSE(Shown(ui->PickBtn));
  EXPECT_TRUE(Shown(ui->BaseCampTxt));
  // The hint lasts about 2 seconds: still shown at 1.9, gone at 1.9 + 0.2 = 2.1.
  Run(1.9f);
  EXPECT_TRUE(Shown(ui->BaseCampTxt));
  Run(0.2f);
  EXPECT_FALSE(Shown(ui->BaseCampTxt));
  EXPECT_FALSE(Shown(ui->PickBtn));  // nothing is offered while carrying
}

TEST_F(PlayerStealTest, ARewardedStealTakesWhatIsHighlightedWhenTheRewardArrives) {
  GameObject::Create("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
  PickableObject* asked = MakeItem("Asked", 10, 5, ItemAcquisitionType::Reward, Centre() + Vector3(1, 0, 0));
  // Starts 30 units away, far outside the range of 2, so the press below can concern only the
  // first item.
  PickableObject* later = MakeItem("Later", 10, 5, ItemAcquisitionType::Reward, {0, 0, 30});
  world.Tick(0.02f);
  player->OnStealButtonPressed();
  // For a rewarded item the press only leaves a callback in NotifyReward; nothing is taken until
  // that runs.
  EXPECT_FALSE(player->HasItem());
  EXPECT_TRUE(Shown(ui->PickBtn));  // the buttons stay until the reward
  ASSERT_TRUE(AdmobAdsManager::NotifyReward);

  // The player walked on meanwhile.
  asked->transform()->SetPosition({0, 0, -30});
  // The highlight changes while the reward is pending. The callback reads it when it runs, so the
  // player gets the item in front of them now and not the one they pressed for.
  later->transform()->SetPosition(Centre() + Vector3(0, 0, 1));
  world.Tick(0.02f);
  ASSERT_EQ(player->highlightedItem.get(), later);
  ui->BuyBtn->gameObject()->SetActive(true);
  AdmobAdsManager::NotifyReward();
  EXPECT_EQ(player->GetCarriedItem(), later);
  EXPECT_FALSE(Shown(ui->PickBtn));
  EXPECT_FALSE(Shown(ui->BuyBtn));
}

TEST_F(PlayerStealTest, ARewardArrivingWithNothingHighlightedStillHidesTheButtons) {
  GameObject::Create("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
  PickableObject* asked = MakeItem("Asked", 10, 5, ItemAcquisitionType::Reward, Centre() + Vector3(1, 0, 0));
  world.Tick(0.02f);
  player->OnStealButtonPressed();
  asked->transform()->SetPosition({0, 0, -30});
  world.Tick(0.02f);
  // The tick cleared the highlight, so the button is shown again by hand to make the hiding by the
  // callback visible.
  ui->PickBtn->gameObject()->SetActive(true);
  AdmobAdsManager::NotifyReward();
  EXPECT_FALSE(player->HasItem());
  EXPECT_FALSE(Shown(ui->PickBtn));
}

TEST_F(PlayerStealTest, AHitReturnsTheLootToItsGuardsFirstFreeSlot) {
  BaseGuardController* guard = MakeGuard("Guard", {0, 0, 40});
  PickableObject* a = MakeItem("A", 10);
  PickableObject* b = MakeItem("B", 10);
  HomeBaseZone* zone = MakeBase("EnemyBase", guard, 3, {a, b}, {0, 0, 40});
  world.Tick(0.02f);
  b->transform()->SetParent(nullptr);  // brought within reach, still in its slot's books
  b->transform()->SetPosition(Centre() + Vector3(1, 0, 0));
  world.Tick(0.02f);
  ASSERT_EQ(player->highlightedItem.get(), b);
  player->OnStealButtonPressed();
  ASSERT_EQ(player->GetCarriedItem(), b);
  EXPECT_FALSE(zone->occupied[1]);
  // Slots 0 and 1 are now both free. The return takes the lowest one, so b ends in slot 0 and not
  // in slot 1 where it came from.
  a->PickUp(guard->transform());  // slot 0 emptied meanwhile

  player->ForceDropItem();

  EXPECT_FALSE(player->HasItem());
  EXPECT_EQ(b->CurrentSlot.get(), zone->placementPoints[0].get());
  EXPECT_EQ(b->transform()->parent(), zone->placementPoints[0]->transform());
}

TEST_F(PlayerStealTest, AHitWithTheOwnersBaseFullLeavesTheItemToBeFoundAgainAtOnce) {
  BaseGuardController* guard = MakeGuard("Guard", {0, 0, 40});
  PickableObject* item = MakeItem("Loot", 10);
  HomeBaseZone* zone = MakeBase("EnemyBase", guard, 1, {item}, {0, 0, 40});
  world.Tick(0.02f);
  item->transform()->SetParent(nullptr);
  item->transform()->SetPosition(Centre() + Vector3(1, 0, 0));
  world.Tick(0.02f);
  player->OnStealButtonPressed();
  ASSERT_TRUE(player->HasItem());
  // Marks the single slot as taken again, which leaves the forced return without a destination.
  zone->occupied[0] = true;

  player->ForceDropItem();
  EXPECT_FALSE(player->HasItem());
  EXPECT_FALSE(item->isPickedUp);
  // The item still hangs on the carry point, yet it is no longer picked up. The search must go by
  // that flag and not by the parent, or the item could not be found again on the next tick.
  EXPECT_EQ(item->transform()->parent(), player->carryPoint.get());
  world.Tick(0.02f);
  EXPECT_EQ(player->highlightedItem.get(), item);
}

// Buying needs a walkable floor for the bought item's agent.
class PlayerBuyTest : public PlayerStealTest {
 protected:
  void SetUp() override {
    PlayerStealTest::SetUp();
    {
      World::BuildScope scope(world);
      GameObject* ground = GameObject::Create("Ground");
      // The box is 1 high and centred at -0.5, which puts its top at y = 0, where the items and
      // the player stand.
      ground->transform()->SetPosition({0, -0.5f, 0});
      ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
      base = MakeBase("PlayerBase", player, 2, {}, {0, 0, -10});
    }
    world.Tick(0.02f);
    // Floor and base must be in place before the bake, because the walkable mesh is made from what
    // stands there. Agents are added later, by MarketItem.
    ASSERT_TRUE(NavMesh::Bake());
  }
  PickableObject* MarketItem(int price, bool withAgent = true) {
    PickableObject* item = nullptr;
    {
      World::BuildScope scope(world);
      // The search centre is 0.05 above the floor, so the offset of -0.05 puts the item at height
      // 0, on the mesh.
      item = MakeItem("Market", price, 5, ItemAcquisitionType::Buy, Centre() + Vector3(1, -0.05f, 0));
      if (withAgent) {
        auto* agent = item->gameObject()->AddComponent<NavMeshAgent>();
        agent->speed = 8;
        agent->acceleration = 40;
        // The agent waits disabled; the purchase switches it on and the arrival switches it off
        // again.
        agent->SetEnabled(false);
      }
    }
    // Gives the search a tick to highlight the new item, so the caller can press the button
    // straight away.
    world.Tick(0.02f);
    return item;
  }
  HomeBaseZone* base = nullptr;
};

TEST_F(PlayerBuyTest, ABoughtItemIsPaidForAndWalksIntoTheReservedSlot) {
  PickableObject* item = MarketItem(600);
  int raised = 0;
  auto sub = PickableObject::OnAnyPicked.Connect([&](PickableObject* p) { raised += p == item; });
  player->OnStealButtonPressed();
  EXPECT_EQ(Coins(), kStartCoins - 600);
  EXPECT_EQ(raised, 1);
  // The slot is reserved at the moment of payment, not on arrival, so nothing else can take it
  // during the walk.
  EXPECT_TRUE(base->occupied[0]);
  EXPECT_FALSE(Shown(ui->PickBtn));
  EXPECT_TRUE(item->GetComponent<NavMeshAgent>()->enabled());

  player->OnStealButtonPressed();  // the same item again while it walks: not sold twice
  EXPECT_EQ(Coins(), kStartCoins - 600);
  EXPECT_FALSE(base->occupied[1]);
  world.Tick(0.02f);  // walking home, it is no longer offered
  EXPECT_EQ(player->highlightedItem.get(), nullptr);
  EXPECT_FALSE(Shown(ui->PickBtn));

  // The way home is roughly 10 units, which at a speed of 8 takes under two seconds, so 6 seconds
  // leave ample room.
  Run(6);
  EXPECT_EQ(item->CurrentSlot.get(), base->placementPoints[0].get());
  EXPECT_EQ(item->itemType, ItemAcquisitionType::Free);
  EXPECT_FALSE(item->GetComponent<NavMeshAgent>()->enabled());
  // The bonus is a tenth of the price, 600 / 10 = 60.
  EXPECT_EQ(Coins(), kStartCoins - 600 + 60);  // the placement bonus on arrival
}

TEST_F(PlayerBuyTest, TheArrivalLeavesWhatThePlayerCarriesMeanwhileAlone) {
  PickableObject* bought = MarketItem(100);
  player->OnStealButtonPressed();
  PickableObject* loot = MakeItem("Loot", 10, 5, ItemAcquisitionType::Free, Centre() + Vector3(-1, 0, 0));
  bought->transform()->SetPosition(bought->transform()->position());  // keeps walking
  world.Tick(0.02f);
  // Set by hand so that the press concerns the loot, whatever the search has chosen.
  player->highlightedItem = loot;
  player->OnStealButtonPressed();
  ASSERT_EQ(player->GetCarriedItem(), loot);

  // Placing an item normally lowers its owner's arms. Here the hands hold something else, so the
  // arrival must leave both the pose and the loot alone.
  Run(6);
  ASSERT_EQ(bought->CurrentSlot.get(), base->placementPoints[0].get());
  EXPECT_EQ(player->GetCarriedItem(), loot);
  EXPECT_EQ(loot->transform()->parent(), player->carryPoint.get());
  Animator* anim = player->animator.get();  // still carrying, arms still up
  EXPECT_TRUE(anim->GetBool("HandUp"));
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1);
}

// A restart deactivates the player for a moment: a paid item must still arrive and no hint
// may stay on screen.
TEST_F(PlayerBuyTest, DeactivatingThePlayerStopsNeitherABoughtItemsWalkNorTheHints) {
  PickableObject* bought = MarketItem(100);
  player->OnStealButtonPressed();
  // Costs the full starting sum, but 100 has just been spent, so the purchase fails and raises the
  // low-cash hint.
  PickableObject* dear = MarketItem(kStartCoins);
  player->highlightedItem = dear;
  player->OnStealButtonPressed();
  ASSERT_TRUE(Shown(ui->LowCashTxt));
  PickableObject* loot = MakeItem("Loot", 10, 5, ItemAcquisitionType::Free, Centre() + Vector3(-1, 0, 0));
  world.Tick(0.02f);
  player->highlightedItem = loot;
  player->OnStealButtonPressed();
  ASSERT_TRUE(Shown(ui->BaseCampTxt));

  // Three things are under way now: the walk and the two hints. None of them may depend on the
  // player staying active.
  player->gameObject()->SetActive(false);
  world.Tick(0.02f);
  player->gameObject()->SetActive(true);
  Run(6);
  EXPECT_EQ(bought->CurrentSlot.get(), base->placementPoints[0].get());
  EXPECT_EQ(bought->itemType, ItemAcquisitionType::Free);
  // Only the first item was paid for: minus its price of 100, plus a tenth of it on arrival.
  EXPECT_EQ(Coins(), kStartCoins - 100 + 10);
  EXPECT_FALSE(Shown(ui->LowCashTxt));
  EXPECT_FALSE(Shown(ui->BaseCampTxt));
}

TEST_F(PlayerBuyTest, NoSaleWithoutCoinsAnAgentOrAFreeSlot) {
  // Each row breaks one condition of a sale and keeps the others, so a refusal can be put down to
  // that condition.
  struct Case { const char* what; int price; bool agent; bool fullBase; bool lowCashHint; };
  const Case cases[] = {
      {"too dear", kStartCoins + 1, true, false, true},
      {"no agent", 10, false, false, true},
      {"full base", 10, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PickableObject* item = MarketItem(c.price, c.agent);
    // Sets both slots anew in each round, so no reservation carries over from the row before.
    base->occupied.assign(2, c.fullBase);
    player->OnStealButtonPressed();
    EXPECT_EQ(Coins(), kStartCoins);
    EXPECT_EQ(Shown(ui->LowCashTxt), c.lowCashHint);
    EXPECT_EQ(item->transform()->parent(), nullptr);
    if (auto* agent = item->GetComponent<NavMeshAgent>()) {
      EXPECT_FALSE(agent->enabled());
    }
    // Just past the 2 seconds a hint lasts, so the next row starts with the hint hidden.
    Run(2.1f);
    EXPECT_FALSE(Shown(ui->LowCashTxt));
    Destroy(item->gameObject());
    world.Tick(0.02f);
  }
}

TEST_F(PlayerStealTest, ALockedEnemyBaseOffersItsRewardedOpenButton) {
  GameObject::Create("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
  BaseGuardController* guard = MakeGuard("Guard", {0, 0, 40});
  HomeBaseZone* zone = MakeBase("EnemyBase", guard, 1, {}, {0, 0, 40});
  HomeBaseZone* mine = MakeBase("PlayerBase", player, 1, {}, {0, 0, -40});
  world.Tick(0.02f);
  Collider& enemyVolume = *zone->GetComponent<Collider>();

  // The trigger callback is called directly with the base's collider, which spares the test from
  // walking the player 40 units.
  player->OnTriggerStay(enemyVolume);  // open: nothing offered
  EXPECT_FALSE(Shown(ui->BaseOpenBtn));
  player->OnTriggerStay(*mine->GetComponent<Collider>());
  EXPECT_FALSE(Shown(ui->BaseOpenBtn));

  zone->LockBase(60);
  player->OnTriggerStay(enemyVolume);
  ASSERT_TRUE(Shown(ui->BaseOpenBtn));
  EXPECT_TRUE(ui->BaseOpenBtn->Press());
  // The button goes dead while a reward is pending, so a second press cannot ask for another one.
  EXPECT_FALSE(ui->BaseOpenBtn->interactable);
  ASSERT_TRUE(AdmobAdsManager::NotifyReward);

  // No reward came; walking out and in again offers a working button.
  player->OnTriggerExit(enemyVolume);
  EXPECT_FALSE(Shown(ui->BaseOpenBtn));
  player->OnTriggerStay(enemyVolume);
  EXPECT_TRUE(ui->BaseOpenBtn->interactable);
  EXPECT_TRUE(ui->BaseOpenBtn->Press());

  AdmobAdsManager::NotifyReward();
  EXPECT_FALSE(zone->IsBaseLocked);
  EXPECT_FALSE(Shown(ui->BaseOpenBtn));
  EXPECT_TRUE(ui->BaseOpenBtn->interactable);
  // The button was offered twice, yet it holds one listener. If offers added listeners without
  // removing the old one, a single press would run the handler several times.
  EXPECT_EQ(ui->BaseOpenBtn->onClick.GetRuntimeListenerCount(), 1);
}

}  // namespace
}  // namespace rr::testing
