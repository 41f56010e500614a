/*
 * Covers a worker's visit from the goods drawn at the start to the end at shower or cell. The
 * first tests take single steps by themselves: picking, fitting into the hand, the offer at the
 * pay point and the trust lost by letting someone pass. The walking tests add a baked floor and
 * run frames until the worker arrives, so navigation, animation, HUD and the end of the visit work
 * together. What the worker carries decides the route and the buttons.
 */
#include "game/checkpoint/worker_inventory.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "game/checkpoint/prisoner_ai.h"
#include "tests/game/checkpoint/checkpoint_fixture.h"

namespace rr::checkpoint::test {
namespace {

class WorkerInventoryTest : public CheckpointTest {};

TEST_F(WorkerInventoryTest, TheNextPickAvoidsTheLastOneWhileAnotherIsThere) {
  const std::vector<Prefab> two = {Goods("A", ItemType::Legit), Goods("B", ItemType::Legit)};
  // The pick is random, so one success would prove little; with "A" as the last name, "B" must
  // come out in all 50 rounds. The caller's string is updated to the new pick.
  for (int i = 0; i < 50; ++i) {
    std::string last = "A";
    EXPECT_EQ(WorkerInventory::GetRandomNonRepeatingItem(two, last)->name, "B");
    EXPECT_EQ(last, "B");
  }
  // With a single entry there is nothing to avoid, so it is returned even when it repeats. On this
  // path the caller's string is left alone, as "Other" shows.
  const std::vector<Prefab> one = {Goods("Only", ItemType::Stolen)};
  std::string last = "Only";
  EXPECT_EQ(WorkerInventory::GetRandomNonRepeatingItem(one, last)->name, "Only");
  std::string untouched = "Other";
  WorkerInventory::GetRandomNonRepeatingItem(one, untouched);
  EXPECT_EQ(untouched, "Other");
  EXPECT_EQ(WorkerInventory::GetRandomNonRepeatingItem({}, last), nullptr);
}

TEST_F(WorkerInventoryTest, StartDrawsGoodsIntoTheHandAndWalksAccordingly) {
  BuildHub();
  std::set<std::string> kinds;
  // Fixed seeds make the draws repeatable. Across the 40 seeds, legit goods, stolen goods and an
  // empty hand must all turn up, which the set checks at the end.
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    Random::InitState(seed);
    WorkerInventory* w = MakeWorker(ItemType::None);
    w->carriedItem.reset();
    // The worker is created and its hand emptied first; enabling it and running a frame then makes
    // it draw its own goods.
    w->SetEnabled(true);
    Tick();
    WorkerItem* goods = w->carriedItem.get();
    if (goods) {
      EXPECT_EQ(goods->transform()->parent(), w->handSlot.get());
      EXPECT_GE(goods->Price, 30);
      EXPECT_LE(goods->Price, 99);
      EXPECT_NEAR(goods->transform()->localScale().x, 0.95f, 1e-4f);  // alone under the slot
      EXPECT_EQ(w->CurrentTargetPos.get(), storeSpot);
      kinds.insert(std::string(ToString(goods->ItemType)));
    } else {
      EXPECT_EQ(w->CurrentTargetPos.get(), payPoint);
      kinds.insert("none");
    }
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"Legit", "Stolen", "none"}));
}

TEST_F(WorkerInventoryTest, EmptyCataloguesLeaveTheWorkerEmptyHanded) {
  BuildHub();
  // Both lists are emptied because the draw may choose either kind. A worker who finds nothing
  // must then be routed like an empty-handed one.
  hub->LegitWorkerItems.clear();
  hub->StolenWorkerItems.clear();
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    Random::InitState(seed);
    WorkerInventory* w = MakeWorker(ItemType::None);
    w->SetEnabled(true);
    Tick();
    EXPECT_FALSE(w->carriedItem);
    EXPECT_EQ(w->CurrentTargetPos.get(), payPoint);
  }
}

TEST_F(WorkerInventoryTest, FittingLeavesAnAxisWithoutSizeAlone) {
  GameObject* slot = GameObject::Create("Slot");
  GameObject* holder = GameObject::Create("Holder", slot->transform());
  auto* look = holder->AddComponent<MeshRenderer>();
  holder->transform()->SetLocalScale({1, 1, 1});
  GameObject* flat = GameObject::Create("Flat", slot->transform());
  flat->AddComponent<MeshRenderer>();
  // The ratios are 1 / 0.5 = 2 for x and 1 / 0.25 = 4 for z, and the smaller one wins so that the
  // shape keeps its proportions. Height would mean dividing by zero, so it must take no part.
  flat->transform()->SetLocalScale({0.5f, 0, 0.25f});  // a sheet: no height at all
  WorkerInventory::ScaleToFit(*flat->transform(), *slot->transform());
  // The 1 m holder against a 0.5 x 0.25 sheet: x limits at 2, height is left out.
  EXPECT_NEAR(flat->transform()->localScale().x, 0.5f * 2 * 0.95f, 1e-4f);
  EXPECT_EQ(flat->transform()->localScale().y, 0);
  (void)look;

  GameObject* bare = GameObject::Create("Bare", slot->transform());
  WorkerInventory::ScaleToFit(*bare->transform(), *slot->transform());  // nothing drawn: untouched
  EXPECT_EQ(bare->transform()->localScale(), Vec3::one);
}

TEST_F(WorkerInventoryTest, AtThePayPointTheGoodsChooseThePanelAndTheButton) {
  BuildHub();
  // Goods of kind None still arm the keypad but offer no button and no panel, hence the null
  // pointers in that row. An empty hand offers the shower and leaves the keypad unarmed.
  struct Case {
    ItemType carried;
    bool withGoods;
    Ref<Button> MainUIManager::*offered;
    Ref<GameObject> MainUIManager::*panel;
    bool armed;
  } cases[] = {
      {ItemType::Legit, true, &MainUIManager::letPassButton, &MainUIManager::EnterSalaryPanel, true},
      {ItemType::Stolen, true, &MainUIManager::policeButton, &MainUIManager::SuspiciousActivityPanel, true},
      {ItemType::None, true, nullptr, nullptr, true},
      {ItemType::None, false, &MainUIManager::ShowerButton, &MainUIManager::EmptyHandedPanel, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.carried));
    // Keypad, buttons and panels are shared by the rows and are reset so that each check sees the
    // effect of this worker alone.
    keypad->DisableSalary();
    for (Button* b : {hud->letPassButton.get(), hud->ShowerButton.get(), hud->policeButton.get()}) {
      b->interactable = false;
      b->attentionAnimation = false;
    }
    for (auto* p : {&hud->EnterSalaryPanel, &hud->SuspiciousActivityPanel, &hud->EmptyHandedPanel}) (*p)->SetActive(false);

    WorkerInventory* w = MakeWorker(c.withGoods && c.carried != ItemType::None ? c.carried : ItemType::None);
    // The hand must hold an item whose kind is None, which is not the same as holding nothing, so
    // the item is instantiated into the slot here.
    if (c.withGoods && c.carried == ItemType::None) w->carriedItem = Instantiate(Goods("Odd", ItemType::None), w->handSlot.get())->GetComponent<WorkerItem>();
    w->OnReachPayPoint();

    // The offered button pulses; let-pass becomes usable once a salary is keyed (the keypad's
    // cursor refresh, which arming runs at once, decides it).
    for (Ref<Button> MainUIManager::*b : {&MainUIManager::letPassButton, &MainUIManager::ShowerButton, &MainUIManager::policeButton}) {
      const bool offered = b == c.offered;
      EXPECT_EQ((hud->*b)->attentionAnimation, offered);
      // Let-pass is offered but not yet usable, since no salary has been keyed; the other two can
      // be pressed immediately.
      EXPECT_EQ((hud->*b)->interactable, offered && b != &MainUIManager::letPassButton);
    }
    if (c.panel) {
      EXPECT_TRUE((hud->*c.panel)->activeSelf());
    }
    EXPECT_EQ(keypad->CanPaySalaryNow(), c.armed);
  }
}

// Letting a thief pass costs 20 trust when its hidden stolen item was never found, else 10.
TEST_F(WorkerInventoryTest, LettingPassCostsTrustForThievesOnly) {
  BuildHub();
  // A hidden stolen item that was not scanned costs 20 and a scanned one 10, the same as openly
  // stolen goods. A hidden honest item costs nothing. The destination depends only on the carried
  // goods: the empty-handed worker goes to the shower even though it hides loot.
  struct Case {
    const char* name;
    ItemType carried, hidden;
    bool scanned;
    int loss;
    bool toShower;
  } cases[] = {
      {"honest", ItemType::Legit, ItemType::None, false, 0, false},
      {"stolen goods", ItemType::Stolen, ItemType::None, false, 10, false},
      {"hidden, unscanned", ItemType::Legit, ItemType::Stolen, false, 20, false},
      {"hidden, scanned", ItemType::Legit, ItemType::Stolen, true, 10, false},
      {"hidden honest", ItemType::Legit, ItemType::Legit, false, 0, false},
      {"empty-handed hiding loot", ItemType::None, ItemType::Stolen, false, 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Trust starts from 100 in each row so that the losses do not add up.
    trust->trust = 100;
    // A limit other than 0 is set so that its reset by LetPass can be seen.
    keypad->maxSalaryAmount = 12;
    WorkerInventory* w = MakeWorker(c.carried, c.hidden);
    w->hasHiddenItemDetected = c.scanned;
    w->LetPass();
    EXPECT_EQ(trust->trust, 100 - c.loss);
    EXPECT_EQ(w->CurrentTargetPos.get(), c.toShower ? showerPoint : exitPoint);
    EXPECT_EQ(keypad->maxSalaryAmount, 0);
    EXPECT_FALSE(hud->letPassButton->interactable);
  }
}

class WorkerWalkTest : public CheckpointTest {
 protected:
  void SetUp() override {
    CheckpointTest::SetUp();
    BuildHub();
    BakeFloor();
  }
};

TEST_F(WorkerWalkTest, AnEmptyHandedWorkerWalksToThePayPointAndOnToTheShowerWhereTheVisitEnds) {
  WorkerInventory* w = MakeWorker(ItemType::None, ItemType::None, true);
  // The reference turns false once the object is destroyed, which is how the test below recognises
  // the end of the visit. The plain worker pointer must not be used after that.
  Ref<GameObject> body = w->gameObject();
  // The wait is bounded, so a worker that never arrives fails the test instead of hanging it.
  ASSERT_TRUE(TickUntil([&] { return hud->EmptyHandedPanel->activeSelf(); }, 10));
  EXPECT_LT(Distance(body->transform()->position(), payPoint->position()), 0.2f);
  EXPECT_EQ(body->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name, "Idle");
  EXPECT_TRUE(hud->ShowerButton->interactable);

  hud->ShowerButton->Press();
  // The walk begins within the button press, with no frame run in between.
  EXPECT_EQ(body->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name, "Walk");
  ASSERT_TRUE(TickUntil([&] { return !body; }, 10));
  EXPECT_TRUE(hud->CompletePanel->activeSelf());
  EXPECT_EQ(hud->CompleteCoinsTxt->text, "0");  // "Coin" never written
  EXPECT_EQ(hub->CurrentWorker.get(), nullptr);

  // What ran after the visit finds no worker and does nothing.
  hud->OnTapHome(1);
  Tick();
  EXPECT_EQ(hub->CurrentWorker.get(), nullptr);
}

TEST_F(WorkerWalkTest, AWorkerOffTheMeshNeverCountsAsArrived) {
  // The start lies far from the baked floor, so the agent has no path to follow. That must not be
  // mistaken for having no distance left, which would open the panel for someone who is not there.
  WorkerInventory* w = MakeWorker(ItemType::None, ItemType::None, true, {200, 0, 200});
  Run(1);
  EXPECT_FALSE(w->visitEnded());
  EXPECT_FALSE(hud->EmptyHandedPanel->activeSelf());
  EXPECT_FALSE(keypad->CanPaySalaryNow());
}

TEST_F(WorkerWalkTest, AJailedWorkerBecomesAPrisonerInTheCellAndTheVisitEndsOnce) {
  PlayerPrefs::SetInt(PrefKeys::FactoryCoin, 77);
  GameObject* cellObject = GameObject::Create("Cell");
  cellObject->transform()->SetPosition({-10, 0, 5});
  auto* cell = cellObject->AddComponent<PrisonManager>();
  cell->PrisonPoint = Place("PrisonPoint", {-10, 0, 5});
  auto* floor = cellObject->AddComponent<BoxCollider>();
  floor->SetSize({4, 0.6f, 4});
  floor->SetIsTrigger(true);
  cell->FloorCollider = floor;
  // The cell is chosen by hand in place of a raid draw. On arrival the worker needs it to know
  // where the prisoner belongs.
  police->SelectedPrisonManager = cell;

  WorkerInventory* w = MakeWorker(ItemType::Stolen, ItemType::None, true, {-10, 0, 0});
  // The prefab brings only an Animator, so the agent, the roaming component and the animator
  // controller found on the prisoner below must have been added on arrival.
  w->prisonerPrefab = {"Prisoner", [](GameObject& root) {
                         root.AddComponent<Animator>();
                       }};
  w->MovetoTarget(cell->PrisonPoint.get(), "Walk");
  Ref<GameObject> body = w->gameObject();
  ASSERT_TRUE(TickUntil([&] { return !body; }, 10));
  // This stops the test before GetChild(0) if no prisoner was made.
  ASSERT_EQ(cellObject->transform()->childCount(), 1);
  GameObject* prisoner = cellObject->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(prisoner->name, "Prisoner");
  auto* roamer = prisoner->GetComponent<PrisonerAI>();
  ASSERT_NE(roamer, nullptr);
  EXPECT_TRUE(roamer->isRoaming);
  EXPECT_EQ(roamer->patrolRadius, 100);
  EXPECT_EQ(roamer->FloorCollider.get(), floor);
  EXPECT_NE(prisoner->GetComponent<NavMeshAgent>(), nullptr);
  EXPECT_EQ(prisoner->GetComponent<Animator>()->runtimeAnimatorController(), spawner->controller);
  EXPECT_TRUE(hud->CompletePanel->activeSelf());
  EXPECT_EQ(hud->CompleteCoinsTxt->text, "77");
  // The extra second would reveal an arrival handled twice, as a second prisoner under the cell.
  Run(1);
  EXPECT_EQ(cellObject->transform()->childCount(), 1);
}

}  // namespace
}  // namespace rr::checkpoint::test
