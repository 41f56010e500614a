/*
 * Tests the rotation that opens home bases in turn and closes the others, moving on after a fixed
 * interval in shuffled or list order. MakeCycle creates guard bases with timer labels and a
 * manager over them that opens nothing until the first tick, so a test can change the interval or
 * the entries before then. Time is driven by Run and Tick, or a switch is forced with
 * ChooseNextBase, and the outcome is read from UnlockedBase and from the bases' own lock state and
 * timers.
 */
#include "game/raid/bases/base_cycle_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/ui/text.h"
#include "tests/game/raid/economy_fixture.h"
#include "tests/game/raid/raid_test_support.h"

namespace rr::testing {
namespace {

class BaseCycleManagerTest : public EconomyFixture {
 protected:
  // count guard bases with a timer text each, and the manager over them (not yet started).
  BaseCycleManager* MakeCycle(int count, bool shuffled = true) {
    // Some tests call this more than once; clearing drops the earlier bases from the checks, so
    // OpenIndex refers only to the newest set.
    bases.clear();
    for (int i = 0; i < count; ++i) {
      HomeBaseZone* zone = MakeBase("Base" + std::to_string(i), MakeGuard("Guard" + std::to_string(i)), 1);
      World::BuildScope scope(world);
      zone->timerText = GameObject::Create("Timer" + std::to_string(i))->AddComponent<Text>();
      bases.push_back(zone);
    }
    World::BuildScope scope(world);
    auto* cycle = GameObject::Create("BaseCycleManager")->AddComponent<BaseCycleManager>();
    cycle->useRandomOrder = shuffled;
    for (HomeBaseZone* b : bases) cycle->allBases.emplace_back(b);
    return cycle;
  }
  int OpenIndex(const BaseCycleManager& cycle) const {
    for (std::size_t i = 0; i < bases.size(); ++i)
      if (cycle.UnlockedBase.get() == bases[i]) return static_cast<int>(i);
    return -1;
  }
  // Exactly the open base is unlocked; every other one is closed with the full switch time.
  void ExpectOnlyOpen(const BaseCycleManager& cycle) const {
    // Valid only just after a switch and with the default 60-second interval: the tolerance allows
    // for one 0.02 s tick, after which a closed base has 59.98 s left and still shows 60s.
    for (HomeBaseZone* b : bases) {
      const bool open = cycle.UnlockedBase.get() == b;
      EXPECT_EQ(b->IsBaseLocked, !open) << b->gameObject()->name;
      EXPECT_FLOAT_EQ(b->totalTime, cycle.switchInterval);
      EXPECT_NEAR(b->remainingTime, open ? 0 : cycle.switchInterval, 0.05f);  // closed ones count down
      EXPECT_EQ(b->timerText->text, open ? "" : "60s");
    }
  }
  std::vector<HomeBaseZone*> bases;
};

TEST_F(BaseCycleManagerTest, ShuffledOrderOpensEveryBaseOnceBeforeAnyTwice) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Random::InitState(seed);
    BaseCycleManager* cycle = MakeCycle(3);
    world.Tick(0.02f);  // Start opens the first base
    EXPECT_EQ(BaseCycleManager::Instance(), cycle);
    std::set<int> opened;
    for (int pass = 0; pass < 3; ++pass) {
      ExpectOnlyOpen(*cycle);
      opened.insert(OpenIndex(*cycle));
      EXPECT_EQ(cycle->CurrentIndex(), OpenIndex(*cycle));
      // The pool starts with three indices and loses one with each opening, so it holds 2, 1 and
      // then 0.
      EXPECT_EQ(cycle->AvailableIndices().size(), 2u - pass);
      if (pass < 2) cycle->ChooseNextBase();
    }
    EXPECT_EQ(opened, (std::set<int>{0, 1, 2}));
    cycle->ChooseNextBase();  // a new pass: refilled, then one drawn
    EXPECT_EQ(cycle->AvailableIndices().size(), 2u);
    ExpectOnlyOpen(*cycle);
  }
}

TEST_F(BaseCycleManagerTest, ListOrderStartsAtTheFirstBaseAndWraps) {
  BaseCycleManager* cycle = MakeCycle(3, false);
  world.Tick(0.02f);
  std::vector<int> order{OpenIndex(*cycle)};
  for (int i = 0; i < 4; ++i) {
    cycle->ChooseNextBase();
    order.push_back(OpenIndex(*cycle));
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_TRUE(cycle->AvailableIndices().empty());
}

TEST_F(BaseCycleManagerTest, AfterTheIntervalTheNextBaseOpensAndTheClosedOnesCountDown) {
  BaseCycleManager* cycle = MakeCycle(3, false);
  world.Tick(0.02f);
  Run(30, 0.25f);
  EXPECT_EQ(OpenIndex(*cycle), 0);
  EXPECT_NEAR(bases[1]->remainingTime, 30, 0.3f);  // a closed base's time runs down to the next switch
  EXPECT_EQ(bases[1]->timerText->text, "30s");
  EXPECT_EQ(bases[0]->timerText->text, "");  // an open base shows no time

  Run(30, 0.25f);
  EXPECT_EQ(OpenIndex(*cycle), 1);
  EXPECT_TRUE(bases[0]->IsBaseLocked);
  EXPECT_NEAR(cycle->SwitchTimer(), 0, 0.3f);

  // A base the player opened early is closed by the next switch like the others.
  bases[2]->SetLaserActive(false);
  Run(60, 0.25f);
  // Opening base 2 early does not use up its turn: it still follows base 1, and the next switch
  // closes it as the list wraps to 0.
  EXPECT_EQ(OpenIndex(*cycle), 2);
  Run(60, 0.25f);
  EXPECT_EQ(OpenIndex(*cycle), 0);
  EXPECT_TRUE(bases[2]->IsBaseLocked);
}

TEST_F(BaseCycleManagerTest, ALongFrameSwitchesOnceAndNeverLoops) {
  BaseCycleManager* cycle = MakeCycle(3, false);
  cycle->switchInterval = 0.05f;
  world.Tick(0.02f);
  world.Tick(0.3f);  // six intervals in one frame
  // Catching up on all six intervals would land on index 6 % 3 = 0; index 1 shows that only one
  // switch was made.
  EXPECT_EQ(OpenIndex(*cycle), 1);
}

TEST_F(BaseCycleManagerTest, EmptyAndDestroyedEntriesAreSkipped) {
  BaseCycleManager* cycle = MakeCycle(3, false);
  // The empty entry shifts the later bases, so list position 2 is bases[1] and position 3 is
  // bases[2]. CurrentIndex counts list positions, OpenIndex counts bases.
  cycle->allBases.insert(cycle->allBases.begin() + 1, Ref<HomeBaseZone>());  // 0, empty, 1, 2
  world.Tick(0.02f);
  EXPECT_EQ(cycle->CurrentIndex(), 0);
  cycle->ChooseNextBase();
  EXPECT_EQ(cycle->CurrentIndex(), 2);

  Destroy(bases[2]->gameObject());  // the list now holds a destroyed base at index 3
  world.Tick(0.02f);
  cycle->ChooseNextBase();
  // From position 2 the search passes the destroyed base at 3 and wraps to 0; the next one passes
  // the empty entry at 1.
  EXPECT_EQ(OpenIndex(*cycle), 0);
  cycle->ChooseNextBase();
  EXPECT_EQ(OpenIndex(*cycle), 1);
  EXPECT_TRUE(bases[0]->IsBaseLocked);
}

TEST_F(BaseCycleManagerTest, ShuffledOrderOverDestroyedBasesOpensOnlyLiveOnes) {
  Random::InitState(3);
  BaseCycleManager* cycle = MakeCycle(3);
  Destroy(bases[1]->gameObject());
  world.Tick(0.02f);
  for (int i = 0; i < 6; ++i) {
    const int open = OpenIndex(*cycle);
    EXPECT_TRUE(open == 0 || open == 2) << open;
    cycle->ChooseNextBase();
  }
}

TEST_F(BaseCycleManagerTest, BadSettingsLogOnceAndNeverCrash) {
  {
    SCOPED_TRACE("no bases");
    LogCapture log;
    BaseCycleManager* cycle = MakeCycle(0);
    Run(1);
    EXPECT_FALSE(cycle->UnlockedBase);
    EXPECT_EQ(log.Entries().size(), 0u);
  }
  {
    SCOPED_TRACE("only empty entries");
    LogCapture log;
    BaseCycleManager* cycle = MakeCycle(0);
    cycle->allBases.resize(2);
    Run(1);
    // One second is far short of the 60-second interval; at 0.1 the switch keeps coming due, and
    // the message must still appear once only.
    cycle->switchInterval = 0.1f;
    Run(1);
    EXPECT_FALSE(cycle->UnlockedBase);
    EXPECT_EQ(log.CountContaining("[BaseCycle]"), 1u);
  }
  // An interval of zero or less would otherwise be due on every frame, so it turns switching off
  // after the first base has opened.
  for (float interval : {0.0f, -5.0f}) {
    SCOPED_TRACE(interval);
    LogCapture log;
    BaseCycleManager* cycle = MakeCycle(2, false);
    cycle->switchInterval = interval;
    Run(2);
    EXPECT_EQ(OpenIndex(*cycle), 0);  // the first base opens and stays open
    EXPECT_FALSE(bases[0]->IsBaseLocked);
    EXPECT_TRUE(bases[1]->IsBaseLocked);
    EXPECT_EQ(log.CountContaining("[BaseCycle] switchInterval"), 1u);
  }
}

TEST_F(BaseCycleManagerTest, AnEnabledCharacterOwnsTheNamedPlayerBase) {
  BaseCycleManager* cycle = MakeCycle(1);
  // The base begins with a guard as owner, so the checks below show that the player takes it over.
  BaseGuardController* previous = MakeGuard("Previous");
  HomeBaseZone* home = MakeBase("PlayerBase", previous, 1);
  cycle->PlayerBase = home;
  PlayerCharacterController* player = MakePlayer();
  world.Tick(0.02f);
  EXPECT_EQ(player->zone.get(), home);
  EXPECT_EQ(home->ownerBehaviour.get(), player);

  test::Fields f(*cycle);
  for (const char* name : {"switchInterval", "useRandomOrder", "timer", "currentIndex", "UnlockedBase", "PlayerBase"})
    EXPECT_TRUE(f.has(name)) << name;
}

}  // namespace
}  // namespace rr::testing
