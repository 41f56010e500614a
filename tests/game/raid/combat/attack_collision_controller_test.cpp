#include "game/raid/combat/attack_collision_controller.h"

#include <gtest/gtest.h>

#include "game/foundation/character_animation.h"
#include "tests/game/raid/fight_fixture.h"

namespace rr::testing {
namespace {

class AttackTest : public FightFixture {};

TEST_F(AttackTest, SetOwnerAimsTheWeaponAtTheOwnersOpponents) {
  PlayerCharacterController* player = MakeFighter({0, 0, -5});
  BaseGuardController* guard = MakeBaseGuard("Guard", {0, 0, 5});
  AttackCollisionController* weapon = guard->CurrentWeapon.get();
  Begin();

  weapon->SetOwner(player);
  EXPECT_EQ(weapon->PlayerOwner(), player);
  EXPECT_EQ(weapon->EnemyOwner(), nullptr);
  EXPECT_EQ(weapon->hitLayers, LayerMask::GetMask({"Enemy"}));

  weapon->SetOwner(guard);
  EXPECT_EQ(weapon->PlayerOwner(), nullptr);
  EXPECT_EQ(weapon->EnemyOwner(), guard);
  EXPECT_EQ(weapon->hitLayers, LayerMask::GetMask({"Player"}));

  weapon->SetOwner(ui);  // neither: both owners go, the mask stays
  EXPECT_EQ(weapon->PlayerOwner(), nullptr);
  EXPECT_EQ(weapon->EnemyOwner(), nullptr);
  EXPECT_EQ(weapon->hitLayers, LayerMask::GetMask({"Player"}));
}

TEST_F(AttackTest, PlayersBlowHitsTheFirstGuardOverlappedAndReArmsAfterEightTenths) {
  PlayerCharacterController* player = MakeFighter({0, 0, 0}, 1.2f);
  BaseGuardController* first = MakeBaseGuard("First", {0.4f, 0, 1.3f});
  BaseGuardController* second = MakeBaseGuard("Second", {-0.4f, 0, 1.2f});
  Begin(false);  // the guards stand idle
  AttackCollisionController* bat = player->CurrentWeapon.get();
  ASSERT_EQ(bat->hitLayers, LayerMask::GetMask({"Enemy"}));  // given by the player's start

  player->PerformAttack();
  EXPECT_TRUE(bat->HasHit());
  EXPECT_EQ(first->currentState, State::Knockback);
  EXPECT_NE(second->currentState, State::Knockback);
  // Pushed away from the swing's centre, in front of the player.
  EXPECT_GT(test::Fields(*first).vec3("knockbackDir").z, 0);

  bat->PerformAttack();  // spent: the second guard is safe
  EXPECT_NE(second->currentState, State::Knockback);

  Seconds(0.75f);
  EXPECT_TRUE(bat->HasHit());
  Seconds(0.1f);
  EXPECT_FALSE(bat->HasHit());
  bat->PerformAttack();
  EXPECT_EQ(second->currentState, State::Knockback);
}

TEST_F(AttackTest, APlayersMissLeavesTheSwingArmedAndNoWeaponDoesNothing) {
  PlayerCharacterController* player = MakeFighter({0, 0, 0}, 1.2f);
  BaseGuardController* guard = MakeBaseGuard("Guard", {0, 0, 6});
  Begin();
  AttackCollisionController* bat = player->CurrentWeapon.get();

  player->PerformAttack();
  EXPECT_FALSE(bat->HasHit());
  guard->transform()->SetPosition({0, 0, 1.2f});
  Frames(1);
  bat->PerformAttack();  // the same swing still lands
  EXPECT_TRUE(bat->HasHit());
  EXPECT_EQ(guard->currentState, State::Knockback);

  player->CurrentWeapon.reset();
  player->PerformAttack();  // nothing to swing
}

TEST_F(AttackTest, TheBlowLandsAtTheAnimationEventNotOnThePress) {
  PlayerCharacterController* player = MakeFighter({0, 0, 0}, 1.2f, 4);
  BaseGuardController* guard = MakeBaseGuard("Guard", {1.0f, 0, 0.6f});
  Begin();
  guard->agent->speed = 0;  // stands where it is
  Frames(2);
  ASSERT_EQ(player->targetDetector->CurrentTarget(), guard->transform());

  player->OnAttackButton();
  EXPECT_EQ(player->animator->GetFloat("AttackType"), NormalizeAttackType(AttackType::Bat));
  // Turned towards the tracked guard, level.
  EXPECT_NEAR(player->transform()->eulerAngles().y, Mathf::Rad2Deg * std::atan2(1.0f, 0.6f), 1.0f);
  EXPECT_NE(guard->currentState, State::Knockback);
  // The state is entered on the next animation step; the blow comes at 0.45 of 0.8 s.
  const float t = Until([&] { return guard->currentState == State::Knockback; }, 1);
  EXPECT_NEAR(t, 0.36f + kFrame, 2 * kFrame);
}

TEST_F(AttackTest, SwingsBlowsAndCriesAreHeardOnBothSides) {
  MakeSfx();
  PlayerCharacterController* player = MakeFighter({0, 0, 0}, 1.2f, 4);
  BaseGuardController* guard = MakeBaseGuard("Guard", {0, 0, 1.2f});
  Begin(false);
  player->OnAttackButton();
  Seconds(0.5f);  // past the blow
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"BatSlash", "HitCry", "Hit"}));

  Seconds(3.5f);  // the guard is up again
  ui->SetGameState(GameState::Playing);
  guard->transform()->SetPosition(player->transform()->position() + Vector3(0, 0, 1));
  ASSERT_LT(Until([&] { return player->currentState == State::Knockback; }, 3), 3);
  const std::vector<std::string> played = PlayedClips();
  ASSERT_EQ(played.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(played.begin() + 3, played.end()),
            (std::vector<std::string>{"BatSlash", "HitCry", "Hit"}));  // the guard's swing, the player's cry, the blow
}

TEST_F(AttackTest, AGuardsBlowHitsOnlyItsTargetPlayer) {
  struct Case {
    const char* what;
    bool targetThePlayer;
    bool targetTheOtherGuard;
    bool playerHit;
  };
  const Case cases[] = {
      {"target: the player", true, false, true},
      {"no target", false, false, false},
      {"target: another guard", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The bystander is created first, so the overlap returns it before the player.
    BaseGuardController* bystander = MakeBaseGuard("Bystander", {0.5f, 0, 1.0f});
    PlayerCharacterController* player = MakeFighter({-0.3f, 0, 1.0f});
    BaseGuardController* guard = MakeBaseGuard("Guard", {0, 0, 0});
    Begin(false);  // the HUD stays off, so nobody moves on its own
    AttackCollisionController* weapon = guard->CurrentWeapon.get();
    if (c.targetThePlayer) guard->targetPlayer = player->transform();
    if (c.targetTheOtherGuard) guard->targetPlayer = bystander->transform();

    weapon->PerformAttack();
    EXPECT_EQ(player->currentState == State::Knockback, c.playerHit);
    EXPECT_EQ(weapon->HasHit(), c.playerHit);
    EXPECT_NE(bystander->currentState, State::Knockback);
    for (Component* owner : {static_cast<Component*>(player), static_cast<Component*>(guard),
                             static_cast<Component*>(bystander)})
      Destroy(owner->gameObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace rr::testing
