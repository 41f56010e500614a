/*
 * Flies a saucer from startPoint to hoverPoint and checks what its arrival sets off. MakeSaucer
 * wires up the beam and an idle parade and resets the cycle. Ticks then carry the state from
 * Entering to Dropping, which shows the beam and activates the parade, and BeginCycle sends the
 * saucer back to the start.
 */
#include "game/raid/world/ufo_controller.h"

#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "game/raid/world/player_staggered_mover.h"
#include "tests/game/raid/world/world_fixture.h"

namespace rr::testing {
namespace {

class UFOControllerTest : public WorldFixture {
 protected:
  UFOController* MakeSaucer() {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create("UFO");
    auto* ufo = g->AddComponent<UFOController>();
    GameObject* beam = GameObject::Create("DropEffect", g->transform());
    ufo->dropEffect = beam->AddComponent<ParticleSystem>();
    parade = GameObject::Create("Parade")->AddComponent<PlayerStaggeredMover>();
    // Off at first, so that finding it active later shows the saucer's arrival started it.
    parade->isActive = false;
    ufo->PlayerStaggeredMover = parade;
    ufo->ResetCycle();
    return ufo;
  }
  PlayerStaggeredMover* parade = nullptr;
};

TEST_F(UFOControllerTest, TheEntryFlightTakesItsLengthOverTheSpeedThenItHovers) {
  UFOController* ufo = MakeSaucer();
  const float dt = 1.0f / 60;
  float flown = 0;
  // The limit of 30 s ends the loop if the saucer never arrives.
  while (ufo->State() == UFOController::UFOState::Entering && flown < 30) {
    world.Tick(dt);
    flown += dt;
    if (ufo->State() == UFOController::UFOState::Entering) {
      EXPECT_FALSE(ufo->dropEffect->gameObject()->activeSelf());
    }
  }
  // At 12 units/s, 13.67 s makes a way of about 164 units. Arrival is seen only at a frame's end,
  // hence the tolerance of one frame.
  EXPECT_NEAR(flown, Distance(ufo->startPoint, ufo->hoverPoint) / 12, dt);
  EXPECT_NEAR(flown, 13.67f, 0.02f);
  EXPECT_EQ(ufo->State(), UFOController::UFOState::Dropping);
  EXPECT_LT(Distance(ufo->transform()->position(), ufo->hoverPoint), 1e-3f);
  EXPECT_TRUE(ufo->dropEffect->gameObject()->activeSelf());
  EXPECT_TRUE(parade->isActive);

  // Hovering: no spin and no flight until the cycle is begun again.
  const Quaternion facing = ufo->transform()->rotation();
  world.Tick(0.5f);
  EXPECT_EQ(ufo->State(), UFOController::UFOState::Dropping);
  EXPECT_LT(Angle(ufo->transform()->rotation(), facing), 1e-3f);
  ufo->BeginCycle();
  EXPECT_EQ(ufo->State(), UFOController::UFOState::Entering);
  EXPECT_LT(Distance(ufo->transform()->position(), ufo->startPoint), 1e-4f);
}

TEST_F(UFOControllerTest, AFlightOfNoLengthEndsAtOnce) {
  UFOController* ufo = MakeSaucer();
  // A length of 0 gives a flight of 0 / 12 = 0 s. The position check would also fail if dividing
  // by that zero had left NaN coordinates.
  ufo->hoverPoint = ufo->startPoint;
  world.Tick(0.02f);
  EXPECT_EQ(ufo->State(), UFOController::UFOState::Dropping);
  EXPECT_LT(Distance(ufo->transform()->position(), ufo->startPoint), 1e-4f);
}

TEST_F(UFOControllerTest, ThePauseDoesNotStopTheSaucer) {
  MakeHud();
  UFOController* ufo = MakeSaucer();
  world.Tick(0.02f);
  ui->SetGameState(GameState::Paused);
  const Vector3 before = ufo->transform()->position();
  world.Tick(0.1f);
  // At 12 units/s a tick of 0.1 s covers about 1.2 units, so more than 1 means full speed during
  // the pause.
  EXPECT_GT(Distance(ufo->transform()->position(), before), 1);
}

}  // namespace
}  // namespace rr::testing
