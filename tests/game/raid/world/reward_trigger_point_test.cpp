/*
 * Follows a reward pad from the player's touch, through the paid videos, to the grant and the
 * cool-down, with progress and unlocks kept in PlayerPrefs. A request starts when the player stays
 * on the pad, presses the button, or a test calls ShowRewardAndUnlock, and PayVideo then completes
 * one video. The pads share one callback slot, so the latest request is the one that gets paid.
 * The second fixture uses a pad that offers a character, where the grant swaps it with the one
 * being played.
 */
#include "game/raid/world/reward_trigger_point.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/physics/character_controller.h"
#include "game/foundation/selected_character.h"
#include "game/raid/camera/nav_mesh_path_visualizer.h"
#include "tests/game/raid/world/world_fixture.h"

namespace rr::testing {
namespace {

class RewardTriggerPointTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    player = MakePlayer();
    MakeHudAndAds();
  }
  // The player's arsenal: a bat held now and one gun, hidden until unlocked.
  void Arm() {
    World::BuildScope scope(world);
    auto* arsenal = player->gameObject()->AddComponent<WeaponManager>();
    bat = GameObject::Create("Bat", player->transform())->AddComponent<AttackCollisionController>();
    gun = GameObject::Create("Gun", player->transform())->AddComponent<GunController>();
    // The gun starts hidden and the rig weight below starts at 0, so that the values checked after
    // the unlock can only come from the grant.
    gun->gameObject()->SetActive(false);
    arsenal->weapons = {bat};
    arsenal->guns = {gun};
    player->weaponsHandler = arsenal;
    player->CurrentWeapon = bat;
    player->rigBuilder = player->gameObject()->AddComponent<AimRig>();
    player->rigBuilder->SetWeight(0);
  }

  PlayerCharacterController* player = nullptr;
  AttackCollisionController* bat = nullptr;
  GunController* gun = nullptr;
};

TEST_F(RewardTriggerPointTest, ThreePaidVideosUnlockTheGunThroughStoredProgress) {
  Arm();
  RewardTriggerPoint* pad = MakePad(Type::Gun, 0);
  {
    World::BuildScope scope(world);
    // On a pad, GunController is a plain GameObject, the model on show. It isn't the component of
    // the same name that Arm gives to the player.
    pad->GunController = GameObject::Create("GunModel", pad->transform());
  }
  world.Tick(0.02f);
  // The keys join the pad's number, its type and a suffix. Progress is saved under these exact
  // strings, so another format would no longer find what players have stored.
  EXPECT_EQ(pad->ProgressKey(), "Trigger_0_Gun_Progress");
  EXPECT_EQ(pad->UnlockKey(), "Trigger_0_Gun_Unlocked");
  EXPECT_EQ(pad->VideoCounter->text, "0/3");

  pad->OnTriggerEnter(*playerCollider);
  Run(1.02f);  // the video is asked for by itself after a second
  // The first two payments only move the counter, to 1/3 and then 2/3. The request stays open
  // between them, so the player needn't enter again.
  for (int paid = 1; paid <= 2; ++paid) {
    PayVideo();
    EXPECT_EQ(Pref(pad->ProgressKey()), paid);
    EXPECT_EQ(pad->VideoCounter->text, std::to_string(paid) + "/3");
    EXPECT_TRUE(AdmobAdsManager::NotifyReward);  // waits for the next video
    EXPECT_EQ(player->gunController.get(), nullptr);
  }
  PayVideo();
  // The third payment stores the unlock and sets progress back to 0, so that the next round counts
  // from the start.
  EXPECT_EQ(Pref(pad->ProgressKey()), 0);
  EXPECT_EQ(Pref(pad->UnlockKey()), 1);
  EXPECT_FALSE(AdmobAdsManager::NotifyReward);
  EXPECT_FALSE(ButtonShown());

  // The gun replaces the bat completely: the current weapon becomes null, the bat is hidden, and
  // the aim rig and animator layer 1 go to full weight. The gun also has to drive the player's own
  // animator.
  EXPECT_EQ(player->gunController.get(), gun);
  EXPECT_TRUE(gun->gameObject()->activeSelf());
  EXPECT_EQ(player->CurrentWeapon.get(), nullptr);
  EXPECT_FALSE(bat->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(player->rigBuilder->weight(), 1);
  EXPECT_FLOAT_EQ(player->animator->GetLayerWeight(1), 1);
  EXPECT_EQ(gun->animator.get(), player->animator.get());

  // Fifteen seconds of cool-down with the pad off, then waiting again without its panel.
  EXPECT_FALSE(pad->triggerCollider->enabled());
  EXPECT_FALSE(pad->GunController->activeSelf());
  // Checks at 14.9 s and 15.1 s hold the cool-down to 15 s, give or take one step of 0.1 s.
  Run(14.9f, 0.1f);
  EXPECT_FALSE(pad->triggerCollider->enabled());
  Run(0.2f, 0.1f);
  EXPECT_TRUE(pad->triggerCollider->enabled());
  EXPECT_TRUE(pad->Tool->activeSelf());
  EXPECT_FALSE(pad->GunController->activeSelf());
  EXPECT_FALSE(pad->UiObj->activeSelf());
  EXPECT_EQ(pad->VideoCounter->text, "0/3");
}

TEST_F(RewardTriggerPointTest, LeavingWithinASecondAsksForNoVideo) {
  RewardTriggerPoint* pad = MakePad(Type::Tool, 2);
  world.Tick(0.02f);
  LogCapture log;
  pad->OnTriggerEnter(*playerCollider);
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(ui->UnlockToolOnRewardBtn->onClick.GetRuntimeListenerCount(), 1);
  EXPECT_TRUE(log.Contains("[TriggerPoint] Player entered reward trigger point."));
  // 0.9 s is just short of the one-second wait. The further second after leaving goes well past
  // it, so a request that leaving had failed to cancel would show up.
  Run(0.9f);
  pad->OnTriggerExit(*playerCollider);
  EXPECT_FALSE(ButtonShown());
  Run(1);
  EXPECT_FALSE(AdmobAdsManager::NotifyReward);

  // Entering twice keeps one listener and one pending request.
  pad->OnTriggerEnter(*playerCollider);
  // A second listener would make one press ask for two videos.
  pad->OnTriggerEnter(*playerCollider);
  EXPECT_EQ(ui->UnlockToolOnRewardBtn->onClick.GetRuntimeListenerCount(), 1);
  ui->UnlockToolOnRewardBtn->Press();  // the button asks at once
  EXPECT_TRUE(AdmobAdsManager::NotifyReward);
}

TEST_F(RewardTriggerPointTest, StoredProgressAndUnlockAreReadWhenThePadFirstRuns) {
  // Both values are stored before the pad's first tick, because that is when it reads them.
  PlayerPrefs::SetInt("Trigger_4_Pet_Progress", 2);
  PlayerPrefs::SetInt("Trigger_4_Pet_Unlocked", 1);
  RewardTriggerPoint* pad = MakePad(Type::Pet, 4);
  // Hidden beforehand, so finding it active later proves that the pad itself turned it on.
  pad->Tool->SetActive(false);
  world.Tick(0.02f);
  // A stored unlock doesn't end the counting: the pad still takes up the 2 and shows 2/3.
  EXPECT_EQ(pad->WatchedAds, 2);
  EXPECT_EQ(pad->VideoCounter->text, "2/3");
  EXPECT_TRUE(pad->Tool->activeSelf());  // shown again
  EXPECT_TRUE(pad->particles->isPlaying());
}

TEST_F(RewardTriggerPointTest, AToolIndexOutsideTheListGrantsNothingButIsStillStored) {
  Arm();
  // Arm puts one weapon in the list, so 5 lies past its end.
  RewardTriggerPoint* pad = MakePad(Type::Tool, 5);
  pad->RequiredAds = 1;
  world.Tick(0.02f);
  // Called directly, which skips the trigger and its one-second wait. With RequiredAds at 1 a
  // single payment completes the unlock.
  pad->ShowRewardAndUnlock(player);
  PayVideo();
  EXPECT_EQ(Pref("Trigger_5_Tool_Unlocked"), 1);
  // The bat stays the current weapon although it's hidden, since there was no tool to replace it
  // with.
  EXPECT_EQ(player->CurrentWeapon.get(), bat);
  EXPECT_FALSE(bat->gameObject()->activeSelf());  // put away, as every tool unlock does
}

TEST_F(RewardTriggerPointTest, APadThatIsGoneCountsNothingAndAnotherRequestReplacesItsCallback) {
  RewardTriggerPoint* pad = MakePad(Type::Tool, 0);
  RewardTriggerPoint* other = MakePad(Type::Tool, 1, {5, 0, 8});
  world.Tick(0.02f);
  pad->ShowRewardAndUnlock(player);
  // This request overwrites the first pad's callback, so the one payment counts for this pad only,
  // and the first pad's key still reads -1.
  other->ShowRewardAndUnlock(player);
  PayVideo();
  EXPECT_EQ(Pref(pad->ProgressKey()), -1);
  EXPECT_EQ(Pref(other->ProgressKey()), 1);

  Destroy(other->gameObject());
  world.Tick(0.02f);
  PayVideo();  // the gone pad's callback is still in the slot
  // A payment that was still counted would have made this 2.
  EXPECT_EQ(Pref("Trigger_1_Tool_Progress"), 1);
}

TEST_F(RewardTriggerPointTest, InertPadsIgnoreThePlayer) {
  LogCapture log;
  RewardTriggerPoint* none = MakePad(Type::None, 0);
  RewardTriggerPoint* noId = MakePad(Type::Gun, -1);
  // 9 is cast in to act as a type the pad doesn't know.
  RewardTriggerPoint* unknown = MakePad(static_cast<Type>(9), 3);
  world.Tick(0.02f);
  for (RewardTriggerPoint* pad : {none, noId, unknown}) {
    pad->OnTriggerEnter(*playerCollider);
    EXPECT_FALSE(ButtonShown());
  }
  // Longer than the one-second wait, so a delayed request would have gone out by now.
  Run(1.5f);
  EXPECT_FALSE(AdmobAdsManager::NotifyReward);
  // Three pads are inert but only two messages are expected, so one of them stays silent.
  EXPECT_EQ(log.CountContaining("[TriggerPoint] A pad needs"), 2u);
}

// Two characters: the current one and the one offered on the pad, parked with its collider off.
class CharacterSwapTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    first = MakePlayer();
    // MakePlayer leaves the newest body in playerCollider, so the first has to be saved before the
    // second character is made.
    firstBody = playerCollider;
    MakeHudAndAds();
    pad = MakePad(Type::Player, 1);
    pad->RequiredAds = 1;
    second = MakePlayer({1, 0, 9});
    secondBody = playerCollider;
    {
      World::BuildScope scope(world);
      for (PlayerCharacterController* p : {first, second}) {
        p->controller = p->gameObject()->AddComponent<CharacterController>();
        p->gameObject()->AddComponent<NavMeshPathVisualizer>();
      }
    }
    second->transform()->SetParent(pad->transform(), true);
    // A turn of 90 degrees marks the parked pose, so the test can tell that the other character
    // takes over the rotation as well as the position.
    second->transform()->SetRotation(Euler(0, 90, 0));
    second->SetEnabled(false);
    secondBody->SetEnabled(false);
    pad->Player = second;
    // The order matters: the first character has index 0 and the second 1, the numbers the
    // selection key holds after each swap.
    game->Players = {first->gameObject(), second->gameObject()};
    world.Tick(0.02f);
    ASSERT_EQ(game->CurrentPlayerSteal.get(), first);
  }
  void Unlock(PlayerCharacterController* by) {
    pad->ShowRewardAndUnlock(by);
    PayVideo();
  }

  RewardTriggerPoint* pad = nullptr;
  PlayerCharacterController *first = nullptr, *second = nullptr;
  Collider *firstBody = nullptr, *secondBody = nullptr;
};

TEST_F(CharacterSwapTest, TheSwapParksTheCurrentCharacterOnThePadAndOffersItNext) {
  // Read before the swap, because unlocking takes the second character off this spot.
  const Vector3 spot = second->transform()->position();
  first->transform()->SetPosition({0, 0, 8});
  Unlock(first);

  EXPECT_EQ(game->CurrentPlayerSteal.get(), second);
  EXPECT_TRUE(second->enabled());
  EXPECT_TRUE(secondBody->enabled());
  EXPECT_NE(second->transform()->parent(), pad->transform());

  EXPECT_EQ(first->transform()->parent(), pad->transform());
  EXPECT_LT(Distance(first->transform()->position(), spot), 1e-4f);
  EXPECT_NEAR(EulerAngles(first->transform()->rotation()).y, 90, 0.01f);
  // A parked character must lose its controls, body, animator and movement together, or it would
  // go on acting while it stands on the pad.
  EXPECT_FALSE(first->enabled());
  EXPECT_FALSE(firstBody->enabled());
  EXPECT_FALSE(first->animator->enabled());
  EXPECT_FALSE(first->controller->enabled());
  EXPECT_EQ(pad->Player.get(), first);
  EXPECT_EQ(Pref("Trigger_1_Player_Unlocked"), 1);  // the key character selection reads

  // Lets the 15 s cool-down run out before the pad is asked again.
  Run(15.1f, 0.1f);
  Unlock(second);
  EXPECT_EQ(game->CurrentPlayerSteal.get(), first);
  EXPECT_EQ(pad->Player.get(), second);
}

// The character taken on the pad is the selected one, so a restart starts with it; swapping
// back selects the first again.
TEST_F(CharacterSwapTest, ARestartStartsWithTheSwappedInCharacterAndThePadOffersTheOneItParked) {
  Unlock(first);
  ASSERT_EQ(game->CurrentPlayerSteal.get(), second);
  // The swap stores the new character's index, and StartGame must keep to it instead of going back
  // to the first one.
  EXPECT_EQ(Pref(SelectedCharacter::Key), 1);
  game->StartGame();
  EXPECT_EQ(game->CurrentPlayerSteal.get(), second);
  EXPECT_TRUE(second->enabled());
  EXPECT_FALSE(first->enabled());
  EXPECT_FALSE(first->animator->enabled());
  EXPECT_FALSE(first->controller->enabled());

  Run(15.1f, 0.1f);
  Unlock(second);
  EXPECT_EQ(game->CurrentPlayerSteal.get(), first);
  EXPECT_FALSE(second->enabled());
  EXPECT_EQ(Pref(SelectedCharacter::Key), 0);
}

TEST_F(CharacterSwapTest, WhenThePadsCharacterStartsTheRunItOffersTheOneWaitingInItsPlace) {
  // As a menu choice leaves it: the second character current, the first standing on the pad.
  pad->Player = second;
  game->SelectedPlayerOnReward = second;
  VantorraGameManager::SwitchOff(*first);
  game->OnPlayerUnlock();
  // Half a unit from the pad's centre: close enough to be taken for the character waiting there,
  // though the pad holds no reference to it.
  first->transform()->SetPosition(pad->transform()->position() + Vector3(0.5f, 0, 0));
  world.Tick(0.02f);
  ASSERT_EQ(game->CurrentPlayerSteal.get(), second);
  Unlock(second);
  EXPECT_EQ(game->CurrentPlayerSteal.get(), first);
  EXPECT_EQ(pad->Player.get(), second);
}

}  // namespace
}  // namespace rr::testing
