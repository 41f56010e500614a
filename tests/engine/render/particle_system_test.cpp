/*
 * Drives particle systems through fixed 0.02 s ticks of a real world and checks counts, states and
 * positions against hand-worked timings. The fixture builds systems with a known seed, rate and
 * lifetime, and the tests then adjust settings and tick. Emission ending and particles dying are
 * separate moments, so a system can have stopped emitting and still count as playing. The last
 * test feeds infinite, huge and NaN settings and expects bounded counts and finite state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/render/particle_system.h"

namespace rr {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // The settings are written while the build scope is still open; it closes on return, before the
  // first tick of a test. Rate 25 and lifetime 0.5 s are the base of the arithmetic in the tests.
  ParticleSystem* Make(std::uint32_t seed = 7) {
    World::BuildScope scope(world);
    auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    ps->randomSeed = seed;
    ps->rateOverTime = 25;
    ps->startLifetime = 0.5f;
    return ps;
  }
  World world;
};

TEST_F(ParticleSystemTest, PlaysOnAwakeEmitsAtItsRateAndParticlesDie) {
  ParticleSystem* ps = Make();
  EXPECT_TRUE(ps->isPlaying());
  for (int i = 0; i < 10; ++i) world.Tick(0.02f);  // 0.2 s at 25 per second
  // 25 per second for 0.2 s makes 5, and with a lifetime of 0.5 s none of them has died yet.
  EXPECT_EQ(ps->particleCount(), 5);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isStopped());  // the particles live out their time
  // 30 ticks are 0.6 s, longer than the 0.5 s even the youngest particle has left.
  for (int i = 0; i < 30; ++i) world.Tick(0.02f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, OneShotStopsByItselfAfterItsCycleAndParticles) {
  ParticleSystem* ps = Make();
  // Ends and empties any run begun on awake, so the counts below come only from the Play that
  // follows the new settings.
  ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
  ps->loop = false;
  ps->duration = 0.1f;
  ps->burstCount = 8;
  ps->Play();
  world.Tick(0.02f);
  // The burst gives 8 at once; a lower bound leaves room for what the rate adds in the same tick.
  EXPECT_GE(ps->particleCount(), 8);
  // This brings the run to 0.22 s: past the 0.1 s cycle, but short of the 0.5 s lifetime of the
  // burst.
  for (int i = 0; i < 10; ++i) world.Tick(0.02f);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());  // particles still alive
  for (int i = 0; i < 30; ++i) world.Tick(0.02f);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
  ParticleSystem* a = Make(42);
  ParticleSystem* b = Make(42);
  for (int i = 0; i < 5; ++i) world.Tick(0.02f);
  ASSERT_EQ(a->particleCount(), b->particleCount());
  // With no particles the comparison loop would pass without checking anything.
  ASSERT_GT(a->particleCount(), 0);
  for (int i = 0; i < a->particleCount(); ++i) EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
}

TEST_F(ParticleSystemTest, HugeOrNonNumberSettingsNeitherHangNorSpreadNaN) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each case bends one setting and leaves the others ordinary. At 1e12 per second a single 0.02 s
  // tick would ask for 2e10 particles, so the cap of 50 has to bound the work as well as the
  // count.
  struct Case {
    float rate, simulationSpeed, lifetime;
  } cases[] = {{inf, 1, 1}, {1e12f, 1, 1}, {nan, 1, 1}, {25, nan, 1}, {25, inf, 1}, {25, 1, nan}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rate << " " << c.simulationSpeed << " " << c.lifetime);
    ParticleSystem* ps = Make();
    ps->maxParticles = 50;
    ps->rateOverTime = c.rate;
    ps->simulationSpeed = c.simulationSpeed;
    ps->startLifetime = c.lifetime;
    for (int i = 0; i < 5; ++i) world.Tick(0.02f);
    EXPECT_LE(ps->particleCount(), 50);
    EXPECT_TRUE(std::isfinite(ps->time()));
    for (const Particle& p : ps->particles()) {
      ASSERT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.age) && std::isfinite(p.color.a));
    }
    world.Destroy(ps->gameObject());
  }
}

}  // namespace
}  // namespace rr
