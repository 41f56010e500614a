/*
 * Runs pads that lock the player's base when the player's collider enters them, by calling
 * OnTriggerEnter directly instead of moving the player. A free pad locks at once, switches off its
 * collider and particles and brings them back when the lock ends. A reward pad stores a callback
 * in the static AdmobAdsManager::NotifyReward and locks only when that is called, which the tests
 * do in place of a watched video. Both paths end in the base's remainingTime and totalTime, where
 * the results are read.
 */
#include "game/raid/bases/zone_lock_trigger.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "game/ads/admob_ads_manager.h"
#include "tests/game/raid/economy_fixture.h"

namespace rr::testing {
namespace {

class ZoneLockTriggerTest : public EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    // NotifyReward is static and outlives a test, so it is emptied on both sides: a leftover
    // callback could refer to objects of a world that is gone.
    AdmobAdsManager::NotifyReward = nullptr;
    player = MakePlayer();
    home = MakeBase("PlayerBase", player, 1);
  }
  void TearDown() override {
    AdmobAdsManager::NotifyReward = nullptr;
    EconomyFixture::TearDown();
  }
  ZoneLockTrigger* MakePad(ZoneLockTrigger::TriggerType type, bool withParticles = true) {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create(type == ZoneLockTrigger::TriggerType::Free ? "FreePad" : "RewardPad");
    g->transform()->SetPosition({0, 0, 10});
    padCollider = g->AddComponent<BoxCollider>();
    padCollider->SetIsTrigger(true);
    auto* pad = g->AddComponent<ZoneLockTrigger>();
    pad->triggerType = type;
    pad->baseZone = home;
    if (withParticles) {
      particles = GameObject::Create("Particles", g->transform());
      particles->SetActive(false);  // the pad shows them when it is created
      pad->Particles = particles;
    }
    return pad;
  }
  void MakeAds() {
    World::BuildScope scope(world);
    GameObject::Create("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
  }

  PlayerCharacterController* player = nullptr;
  HomeBaseZone* home = nullptr;
  BoxCollider* padCollider = nullptr;
  GameObject* particles = nullptr;
};

TEST_F(ZoneLockTriggerTest, AFreePadLocksTheBaseAndReArmsOnlyWhenTheLockHasRunOut) {
  ZoneLockTrigger* pad = MakePad(ZoneLockTrigger::TriggerType::Free);
  world.Tick(0.02f);
  EXPECT_TRUE(particles->activeSelf());

  pad->OnTriggerEnter(*playerCollider);
  EXPECT_TRUE(home->IsBaseLocked);
  EXPECT_FLOAT_EQ(home->remainingTime, 60);
  EXPECT_FLOAT_EQ(home->totalTime, 60);
  EXPECT_FALSE(padCollider->enabled());
  EXPECT_FALSE(particles->activeSelf());

  // Steps of 0.25 are exact in binary, so after 59.75 s a quarter second of the 60 is left; the
  // next second crosses zero and leaves frames for the pad to notice.
  Run(59.75f, 0.25f);
  EXPECT_TRUE(home->IsBaseLocked);
  EXPECT_FALSE(padCollider->enabled());
  Run(1, 0.25f);
  EXPECT_FALSE(home->IsBaseLocked);  // the player's base opens itself at 0
  EXPECT_TRUE(padCollider->enabled());
  EXPECT_TRUE(particles->activeSelf());
}

TEST_F(ZoneLockTriggerTest, AFreePadOnALockedBaseAddsItsTimeButTheCountdownClampsToOneLock) {
  ZoneLockTrigger* pad = MakePad(ZoneLockTrigger::TriggerType::Free);
  world.Tick(0.02f);
  home->LockBase(60);  // another pad got there first
  pad->OnTriggerEnter(*playerCollider);
  // The free pad adds 60 to remainingTime but leaves totalTime at 60; the next tick limits
  // remainingTime to totalTime, so 120 becomes exactly 60 and not 119.98.
  EXPECT_FLOAT_EQ(home->remainingTime, 120);
  EXPECT_FLOAT_EQ(home->totalTime, 60);
  world.Tick(0.02f);
  EXPECT_FLOAT_EQ(home->remainingTime, 60);
}

TEST_F(ZoneLockTriggerTest, AFreePadWithoutParticlesIsUsedOnce) {
  ZoneLockTrigger* pad = MakePad(ZoneLockTrigger::TriggerType::Free, false);
  pad->LockDuration = 1;
  world.Tick(0.02f);
  pad->OnTriggerEnter(*playerCollider);
  Run(2);
  EXPECT_FALSE(home->IsBaseLocked);
  // The lock has ended, yet the collider stays off: coming back is tied to having particles.
  EXPECT_FALSE(padCollider->enabled());
}

TEST_F(ZoneLockTriggerTest, EveryPaidVideoOnARewardPadAddsALockAndThePadStaysUsable) {
  MakeAds();
  ZoneLockTrigger* pad = MakePad(ZoneLockTrigger::TriggerType::Reward);
  world.Tick(0.02f);
  // No tick runs inside the loop, so nothing counts down and the sums are exact: 60 after the
  // first video, 120 after the second.
  for (int paid = 1; paid <= 2; ++paid) {
    pad->OnTriggerEnter(*playerCollider);
    ASSERT_TRUE(AdmobAdsManager::NotifyReward);
    AdmobAdsManager::NotifyReward();
    EXPECT_FALSE(AdmobAdsManager::NotifyReward);  // paid once, then the slot is empty
    EXPECT_FLOAT_EQ(home->remainingTime, 60.0f * paid);
    EXPECT_FLOAT_EQ(home->totalTime, 60.0f * paid);  // follows the larger remaining time
    EXPECT_TRUE(padCollider->enabled());
    EXPECT_TRUE(particles->activeSelf());
  }
  EXPECT_TRUE(home->IsBaseLocked);
}

TEST_F(ZoneLockTriggerTest, ARewardPadReplacesTheSlotAndPaysNothingOnceItsBaseIsGone) {
  MakeAds();
  ZoneLockTrigger* pad = MakePad(ZoneLockTrigger::TriggerType::Reward);
  world.Tick(0.02f);
  int earlier = 0;
  AdmobAdsManager::NotifyReward = [&earlier] { ++earlier; };
  pad->OnTriggerEnter(*playerCollider);
  // The stored callback outlives the base it would lock, so it has to cope with the base being
  // gone at the time it runs.
  Destroy(home->gameObject());
  world.Tick(0.02f);
  AdmobAdsManager::NotifyReward();
  EXPECT_EQ(earlier, 0);  // the pad's request replaced the earlier callback
}

TEST_F(ZoneLockTriggerTest, OnlyThePlayerCountsAndAPadNeedsAnAdServiceAndABase) {
  ZoneLockTrigger* reward = MakePad(ZoneLockTrigger::TriggerType::Reward);
  BaseGuardController* guard = MakeGuard("Guard");
  world.Tick(0.02f);

  reward->OnTriggerEnter(*playerCollider);  // no ad service
  EXPECT_FALSE(AdmobAdsManager::NotifyReward);

  ZoneLockTrigger* free = MakePad(ZoneLockTrigger::TriggerType::Free);
  world.Tick(0.02f);
  free->OnTriggerEnter(*guard->GetComponent<Collider>());
  EXPECT_FALSE(home->IsBaseLocked);

  LogCapture log;
  // Only the pad's reference is cleared; the base itself lives on. The pad must log once and keep
  // its collider on, since no lock began whose end could re-arm it.
  free->baseZone.reset();
  free->OnTriggerEnter(*playerCollider);
  EXPECT_TRUE(padCollider->enabled());
  EXPECT_EQ(log.CountContaining("[ZoneLock]"), 1u);
}

}  // namespace
}  // namespace rr::testing
