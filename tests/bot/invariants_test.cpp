// Each invariant of the soak bot against the fault it is there to catch, planted in a small
// scene, and against the rule that may do what the fault does.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "bot/bodies_in_bounds.h"
#include "bot/coin_books.h"
#include "bot/guard_progress.h"
#include "bot/rot_census.h"
#include "bot/steady_footprint.h"
#include "engine/physics/character_controller.h"
#include "game/foundation/coin_ledger.h"
#include "scenes/raid/rot_prefab.h"
#include "tests/game/raid/fight_fixture.h"

namespace rr::testing {
namespace {

using bot::PlayClock;

// The ledger is static state that outlives a test, so it is cleared on both sides. The reset comes
// after the base fixture's setup, which keeps any coins moved there out of the test, and teardown
// runs in the reverse order.
class InvariantTest : public FightFixture {
 protected:
  void SetUp() override {
    FightFixture::SetUp();
    CoinLedger::Reset();
  }
  void TearDown() override {
    CoinLedger::Reset();
    FightFixture::TearDown();
  }
  // Handed to the invariants by the tests, which fill in its fields by hand where time matters.
  PlayClock clock;
};

TEST_F(InvariantTest, CoinsMoveOnlyByARuleThatPaysThatAmount) {
  // Taken from the catalogue, so that a tenth and a half of it are amounts that a real rot can
  // pay.
  const std::int32_t price = RotCatalogue().front().data->basePrice;
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* broken;  // null: the books hold
  };
  // The faulty rows each break one thing: no rule at all, the wrong sign for the cause, an amount
  // nothing pays, the wrong account, or a balance below zero.
  const Case cases[] = {
      {"a placement bonus of a tenth of a price", [&] { PrefManager::AddCoins(price / 10, CoinCause::PlacementBonus); }, nullptr},
      {"a sale for half a price", [&] { PrefManager::AddCoins(price / 2, CoinCause::Sale); }, nullptr},
      {"a credit written past the ledger", [] { PlayerPrefs::SetInt("Coins", PrefManager::Coins() + 500); },
       "changed without a rule"},
      {"a balance set outright", [] { PrefManager::SetCoins(5); }, "written outright"},
      {"a purchase that pays the buyer", [&] { PrefManager::AddCoins(price, CoinCause::RotBought); }, "the other way"},
      {"a bonus no rot pays", [] { PrefManager::AddCoins(12345, CoinCause::PlacementBonus); }, "no such amount"},
      {"a reward the scene does not offer", [] { PrefManager::AddCoins(777, CoinCause::VideoReward); }, "no such amount"},
      {"a salary paid from the coins", [] { PrefManager::AddCoins(-5, CoinCause::Salary); }, "other balance"},
      {"factory cash below zero", [] { CoinLedger::Change(CoinAccount::FactoryCoin, CoinCause::Salary, -10); },
       "below zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew before each act, so the books stand ready when the coins move and carry nothing
    // over from the previous case.
    bot::CoinBooks books;
    c.act();
    const std::string broken = books.AfterFrame(world, clock);
    if (c.broken)
      EXPECT_NE(broken.find(c.broken), std::string::npos) << broken;
    else
      EXPECT_EQ(broken, "");
    // Both stores have to be cleared: the balance lives in the preferences and the record of its
    // changes in the ledger, and a case may touch only one of them.
    PlayerPrefs::DeleteAll();
    CoinLedger::Reset();
  }
}

TEST_F(InvariantTest, EveryRotExistsOnceAndOnlyASaleTakesOneAway) {
  HomeBaseZone* base = MakeBase("Base", nullptr, 3);
  PickableObject* a = MakeItem("A", 100);
  PickableObject* b = MakeItem("B", 200);
  Begin();
  base->SlotAt(0)->AssignObject(a, false);
  base->SlotAt(1)->AssignObject(b, false);
  bot::RotCensus census;
  census.SceneLoaded(world, clock);
  ASSERT_EQ(census.EverySecond(world, clock), "");

  base->SlotAt(1)->SellItem();  // a sale takes one away
  Frames(1);
  EXPECT_EQ(census.EverySecond(world, clock), "");
  // After the sale one rot is left, so this one makes 2 where the census expects 1.
  MakeItem("FromNowhere", 100);
  EXPECT_NE(census.EverySecond(world, clock).find("now there are 2"), std::string::npos);
  census.SceneLoaded(world, clock);  // a new scene may hold any number
  EXPECT_EQ(census.EverySecond(world, clock), "");

  // Writing the field directly bypasses AssignObject, so the rot's own CurrentSlot still names
  // slot 0 and the two sides disagree.
  base->SlotAt(2)->currentObject = a;  // a second slot claims it
  EXPECT_NE(census.EverySecond(world, clock).find("names another slot"), std::string::npos);
  // Undone before the next fault is planted, so that the next message can come only from the
  // carrying player.
  base->SlotAt(2)->currentObject.reset();
  PlayerCharacterController* player = MakePlayer({0, 0, -5});
  player->carriedItem = a;  // carried while it still stands in its slot
  EXPECT_NE(census.EverySecond(world, clock).find("lies elsewhere"), std::string::npos);
  a->PickUp(player->carryPoint.get());
  // The rot is now properly in the player's hands, and slot and rot are made to name each other as
  // well. That leaves the double claim as the fault; which of the two messages reports it depends
  // on the order of the checks, so either will do.
  base->SlotAt(0)->currentObject = a;
  a->CurrentSlot = base->SlotAt(0);
  const std::string twice = census.EverySecond(world, clock);
  EXPECT_TRUE(twice.find("two places") != std::string::npos || twice.find("lies elsewhere") != std::string::npos) << twice;
}

TEST_F(InvariantTest, BodiesStayFiniteAndOnTheMap) {
  GameObject* walker = GameObject::Create("Walker");
  auto* cc = walker->AddComponent<CharacterController>();
  Begin();
  bot::BodiesInBounds bounds;
  bounds.SceneLoaded(world, clock);  // the ground of the fixture, 80 m square
  struct Case {
    const char* what;
    Vector3 at;
    const char* broken;
  };
  // NaN compares false with every bound, so a plain test for being too low or too far out would
  // let it through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The ground reaches 40 m from the centre. At 40.5 a body is still accepted, so the check has to
  // allow some slack at the edge, while 60 is clearly gone.
  const Case cases[] = {
      {"on the ground", {10, 0.1f, 10}, nullptr},
      {"at the map's edge", {40.5f, 0.1f, 0}, nullptr},
      {"fallen through the ground", {0, -3, 0}, "fell below the ground"},
      {"past the map's edge", {0, 0.1f, 60}, "left the map"},
      {"nowhere", {nan, 0, 0}, "a place that is no place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No frame runs between the move and the check, so physics cannot shift the body first.
    cc->transform()->SetPosition(c.at);
    const std::string broken = bounds.EverySecond(world, clock);
    if (c.broken)
      EXPECT_NE(broken.find(c.broken), std::string::npos) << broken;
    else
      EXPECT_EQ(broken, "");
  }
}

TEST_F(InvariantTest, AGuardFrozenOnItsWayIsStuckAndAPauseStopsTheClock) {
  BaseGuardController* guard = MakeBaseGuard("Guard", {0, 0, 0});
  Begin();
  bot::GuardProgress progress;
  progress.SceneLoaded(world, clock);
  guard->agent->speed = 0;  // the walk never gets anywhere
  guard->currentState = State::Patrol;
  // Steps a second at a time and stops at the first complaint, which it returns; empty means none
  // came. The clock is copied from the world by hand, and the monitor is kept between calls, so
  // the second call carries on where the first ended.
  auto play = [&](float seconds) {
    std::string broken;
    for (float t = 0; t < seconds && broken.empty(); t += 1) {
      Seconds(1);
      clock.time = world.time().time;
      broken = progress.EverySecond(world, clock);
    }
    return broken;
  };
  // The guard is equally frozen in both halves; only the game state differs, so the pause alone
  // must account for the silence.
  ui->SetGameState(GameState::Paused);
  EXPECT_EQ(play(30), "") << "paused, nobody is stuck";
  ui->SetGameState(GameState::Playing);
  EXPECT_NE(play(30).find("Guard is stuck: patrolling without moving"), std::string::npos);
}

// The game's rule: in Attack, a target beyond the guard's sight by less than the dead band only
// turns it. Watching a player who stands there is no stuck guard.
TEST_F(InvariantTest, AGuardWatchingATargetJustBeyondItsSightIsNotStuck) {
  PlayerCharacterController* player = MakeFighter({0, 0, 30});
  BaseGuardController* guard = MakeBaseGuard("Guard", {0, 0, 0});
  Begin();
  bot::GuardProgress progress;
  progress.SceneLoaded(world, clock);
  guard->agent->speed = 0;
  // The guard stands at the origin, so z is the distance. With a sight of 10 and a dead band of 1,
  // say, the player would be at 10.5: out of sight, but by less than the band.
  player->transform()->SetPosition({0, 0, guard->visionRange + guard->attackDeadBand * 0.5f});
  guard->targetPlayer = player->transform();
  guard->currentState = State::Attack;
  std::string broken;
  for (int t = 0; t < 30 && broken.empty(); ++t) {
    Seconds(1);
    clock.time = world.time().time;
    broken = progress.EverySecond(world, clock);
  }
  // Without this the empty result would prove little, since a guard that had left Attack would no
  // longer be the case under test.
  EXPECT_EQ(guard->currentState, State::Attack);
  EXPECT_EQ(broken, "");
}

TEST_F(InvariantTest, AWarmSceneThatKeepsGrowingIsCaught) {
  bot::SteadyFootprint footprint;
  clock.scene = "Test";
  footprint.SceneLoaded(world, clock);
  std::string broken;
  // Scene time is set by hand and each pass ticks a single frame, so more than eleven minutes of
  // scene time cost 701 frames.
  for (int s = 0; s <= 700 && broken.empty(); ++s) {
    clock.sceneTime = s;
    // Flying coins come and go within the band; after ten minutes one object a second stays.
    if (s % 10 == 0) Destroy(GameObject::Create("Coin"));
    // Starts only after 600, so the check at that second still sees a flat scene; by 700 a hundred
    // objects have piled up.
    if (s > 600) GameObject::Create("Leak");
    world.Tick(kFrame);
    broken = footprint.EverySecond(world, clock);
    if (s == 600) ASSERT_EQ(broken, "") << "flat so far";
  }
  EXPECT_NE(broken.find("objects after"), std::string::npos) << broken;
}

}  // namespace
}  // namespace rr::testing
