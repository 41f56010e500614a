// Fights in the raid played through the headless runner: a base's guard goes after the thief who
// took one of its rots, strikes at arm's length and sends the rot home.
#include <string>

#include "tests/scenes/raid/raid_run_fixture.h"

namespace rr {
namespace {

class CollectRotsFightScene : public RaidRun {};

constexpr const char* kPlayer = "Players/Player";
constexpr const char* kGuard = "EnemyBaseNorthGuard";
constexpr const char* kSlot = "Env/EnemyBaseNorth/EnemyBaseNorthSlot1";

TEST_F(CollectRotsFightScene, TheGuardChasesTheThiefHitsItAndTheRotGoesBackToItsBase) {
  const std::string d = dir.string() + "/";
  std::string script =
      "wait 1\n"
      "dump " + d + "start.json\n"
      "warp EnemyBaseNorthGuard 4 0 15\n"  // out in front of its base, some way from the slot
      "warp Players/Player 4 0 22.4\n"     // in the north base, by its second slot
      "wait 0.3\n"
      "click PickBtn\n"
      "wait 0.1\n"
      "dump " + d + "carrying.json\n";
  constexpr int kSteps = 12;
  for (int i = 0; i < kSteps; ++i) script += "wait 0.25\ndump " + d + "t" + std::to_string(i) + ".json\n";
  ASSERT_EQ(Play(script), kExitOk);

  const Json start = Dump("start.json");
  ASSERT_TRUE(start.is_object());
  EXPECT_EQ(Field(start, kGuard, "BaseGuardController", "HomeBaseZone"), "Env/EnemyBaseNorth");
  EXPECT_EQ(Field(start, kGuard, "BaseGuardController", "currentState"), "Patrol");
  EXPECT_EQ(Field(start, "Env/EnemyBaseNorth", "HomeBaseZone", "ownerBehaviour"), kGuard);

  const Json carrying = Dump("carrying.json");
  const std::string carried = std::string(kPlayer) + "/carryPoint/EnemyBaseNorthRot1";
  ASSERT_EQ(Field(carrying, kPlayer, "PlayerCharacterController", "carriedItem"), carried);
  EXPECT_EQ(Field(carrying, kGuard, "BaseGuardController", "targetPlayer"), kPlayer);  // told by its base

  bool chased = false, struck = false;
  int hitAt = -1;
  for (int i = 0; i < kSteps && hitAt < 0; ++i) {
    const Json t = Dump("t" + std::to_string(i) + ".json");
    const std::string state = Field(t, kGuard, "BaseGuardController", "currentState");
    chased = chased || state == "Chase";
    struck = struck || state == "Attack";
    if (Field(t, kPlayer, "PlayerCharacterController", "currentState") == "Knockback") hitAt = i;
  }
  EXPECT_TRUE(chased);
  EXPECT_TRUE(struck);
  ASSERT_GE(hitAt, 0) << "the guard never landed a blow";

  const Json hit = Dump("t" + std::to_string(hitAt) + ".json");
  EXPECT_EQ(Field(hit, kPlayer, "PlayerCharacterController", "carriedItem"), nullptr);
  const std::string home = std::string(kSlot) + "/EnemyBaseNorthRot1";
  EXPECT_EQ(Field(hit, home, "PickableObject", "CurrentSlot"), kSlot);
  EXPECT_FALSE(Field(hit, home, "PickableObject", "isPickedUp").get<bool>());
  EXPECT_EQ(Field(hit, "Env/EnemyBaseNorth", "HomeBaseZone", "occupied")[1], true);
}

}  // namespace
}  // namespace rr
