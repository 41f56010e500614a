/*
 * Walks items from pointA to pointB with staggered starts and checks the rhythm, the end of a
 * walk, the pause, the removal of a picked item and the cases with nothing to do. MakeParade
 * builds the mover with its ends and walkers, and the tests then tick the world and read progress.
 * That list runs parallel to players: an entry is -1 while its item isn't walking and grows from 0
 * while it is.
 */
#include "game/raid/world/player_staggered_mover.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "tests/game/raid/world/world_fixture.h"

namespace rr::testing {
namespace {

class PlayerStaggeredMoverTest : public WorldFixture {
 protected:
  // A parade of count items from (0, 0, 0) to (10, 0, 0); walking each takes 1 / speed seconds.
  PlayerStaggeredMover* MakeParade(int count, float speed, bool withAgents = true) {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create("Parade");
    auto* parade = g->AddComponent<PlayerStaggeredMover>();
    parade->pointA = GameObject::Create("A")->transform();
    parade->pointB = GameObject::Create("B")->transform();
    parade->pointB->SetPosition({10, 0, 0});
    parade->speed = speed;
    auto controller = std::make_shared<AnimatorController>("Rot");
    controller->AddBool("IsMove");
    for (int i = 0; i < count; ++i) {
      PickableObject* item = MakeItem("Walker" + std::to_string(i), 10, 1, ItemAcquisitionType::Free, {0, 0, -5});
      GameObject::Create("Body", item->transform())->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
      if (withAgents) item->gameObject()->AddComponent<NavMeshAgent>();
      parade->players.emplace_back(item->transform());
      // Filled in the same order as players, so both lists agree by index until an item is picked.
      items.push_back(item);
    }
    return parade;
  }
  // Grows with every MakeParade call. A test that builds several parades has to clear it if
  // items[0] is to belong to the newest.
  std::vector<PickableObject*> items;
};

TEST_F(PlayerStaggeredMoverTest, FourItemsStartAQuarterSecondApartAndEachRestartsEverySecond) {
  // Four starts 0.25 s apart make a round of 1 s, so an item is sent back to A about halfway
  // through its 2 s walk.
  PlayerStaggeredMover* parade = MakeParade(4, 0.5f);  // a walk of 2 s, longer than a round
  const float dt = 0.05f;
  std::vector<float> restarts;  // when item 0 started from A
  float previous = -1;
  for (int frame = 0; frame < 100; ++frame) {
    world.Tick(dt);
    const float p = parade->progress[0];
    // A start shows in one of two ways: progress leaves -1, or it falls because the item was sent
    // back in mid-walk.
    if (p >= 0 && (previous < 0 || p < previous)) restarts.push_back(frame * dt);
    previous = p;
    EXPECT_TRUE(items[0]->gameObject()->activeSelf() || frame == 0);  // it never reaches B
  }
  ASSERT_GE(restarts.size(), 4u);
  // Starts are seen only at frame ends, so a gap may be off by one frame. The 100 frames cover 5
  // s, enough for the four starts asked for above.
  for (std::size_t i = 1; i < restarts.size(); ++i) EXPECT_NEAR(restarts[i] - restarts[i - 1], 1.0f, dt + 1e-4f);
  EXPECT_TRUE(items[0]->GetComponentInChildren<Animator>()->GetBool("IsMove"));
}

TEST_F(PlayerStaggeredMoverTest, AQuickWalkEndsHiddenAtB) {
  // At speed 250 a walk lasts 0.004 s, less than one tick, so it is over in the step that follows
  // its start.
  PlayerStaggeredMover* parade = MakeParade(2, 250);
  world.Tick(0.02f);
  world.Tick(0.02f);
  EXPECT_FALSE(items[0]->gameObject()->activeSelf());
  EXPECT_LT(Distance(items[0]->transform()->position(), parade->pointB->position()), 1e-4f);
  EXPECT_FLOAT_EQ(parade->progress[0], -1);
  EXPECT_TRUE(parade->pointA->gameObject()->activeSelf());
}

TEST_F(PlayerStaggeredMoverTest, ThePauseFreezesTheParadeInPlace) {
  MakeHud();
  // A walk of 1 / 0.2 = 5 s keeps item 0 on its way at 0.6 s, so the pause has a real movement to
  // stop.
  PlayerStaggeredMover* parade = MakeParade(3, 0.2f);
  Run(0.6f);
  ui->SetGameState(GameState::Paused);
  const Vector3 at = items[0]->transform()->position();
  const float p = parade->progress[0];
  Run(1);
  EXPECT_EQ(items[0]->transform()->position(), at);
  EXPECT_FLOAT_EQ(parade->progress[0], p);
  ui->SetGameState(GameState::Playing);
  Run(0.1f);
  EXPECT_GT(parade->progress[0], p);
}

TEST_F(PlayerStaggeredMoverTest, APickedItemLeavesTheParadeAndTheNextStartWraps) {
  for (bool withAgents : {true, false}) {
    SCOPED_TRACE(withAgents);
    items.clear();
    PlayerStaggeredMover* parade = MakeParade(3, 0.1f, withAgents);
    world.Tick(0.02f);
    // Index 2 is the last of three. Once an item is gone only 0 and 1 remain, so it has to wrap to
    // 0 or it would point past the end.
    parade->currentPlayerIndex = 2;
    PickableObject* picked = items[1];
    PickableObject::RaiseOnAnyPicked(picked);
    ASSERT_EQ(parade->players.size(), 2u);
    EXPECT_EQ(parade->progress.size(), 2u);
    // The third item moves down into the freed slot, and progress must shrink with it to keep the
    // lists parallel.
    EXPECT_EQ(parade->players[1].get(), items[2]->transform());
    EXPECT_EQ(parade->currentPlayerIndex, 0);
    if (auto* agent = picked->GetComponent<NavMeshAgent>()) {
      EXPECT_FALSE(agent->enabled());
    }
    const Vector3 at = picked->transform()->position();
    Run(0.5f);
    EXPECT_EQ(picked->transform()->position(), at);  // no longer walked
    PickableObject::RaiseOnAnyPicked(MakeItem("Stranger", 1));  // not in the parade: ignored
    EXPECT_EQ(parade->players.size(), 2u);
    // The event is raised again in the next pass, which should deal with its own parade only.
    Destroy(parade->gameObject());
    world.Tick(0.02f);
  }
}

TEST_F(PlayerStaggeredMoverTest, NoItemsOrOnePointForBothEndsDoNothing) {
  LogCapture log;
  PlayerStaggeredMover* empty = MakeParade(0, 1);
  PlayerStaggeredMover* still = MakeParade(2, 1);
  // Moved before the first tick, so this parade never sees a distance between its ends.
  still->pointB->SetPosition(still->pointA->position());
  Run(1);
  // One message in total, for both parades and a whole second of ticks.
  EXPECT_EQ(log.CountContaining("[Parade]"), 1u);
  EXPECT_FLOAT_EQ(still->progress[0], -1);
  // The empty parade added no items, so items[0] belongs to the second one.
  EXPECT_FALSE(items[0]->gameObject()->activeSelf());
  EXPECT_FALSE(empty->pointA->gameObject()->activeSelf());
}

}  // namespace
}  // namespace rr::testing
