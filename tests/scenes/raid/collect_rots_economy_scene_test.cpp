// The raid's economy played through the headless runner: steal a free rot from an enemy base,
// carry it home, watch the placement bonus and the purse, collect, sell, and read the coin
// balance from the dumps after every step.
#include <string>

#include "tests/scenes/raid/raid_run_fixture.h"

namespace rr {
namespace {

class CollectRotsEconomyScene : public RaidRun {};

constexpr const char* kPlayer = "Players/Player";
constexpr const char* kLoot = "Env/EnemyBaseNorth/EnemyBaseNorthSlot1/EnemyBaseNorthRot1";  // a Murkpod: 1600, 19/s
constexpr const char* kHomeSlot = "Env/PlayerBase/PlayerSlot0";

TEST_F(CollectRotsEconomyScene, StealCarryEarnCollectAndSell) {
  const std::string d = dir.string() + "/";
  const int code = Play(
      "wait 0.5\n"
      "dump " + d + "start.json\n"
      // The north base's guard is sent to the far corner, too far to interrupt the theft.
      "warp EnemyBaseNorthGuard -28 0 28\n"
      // In the north enemy base, in front of its second slot.
      "warp Players/Player 4 0 22.4\n"
      "wait 0.3\n"
      "dump " + d + "seen.json\n"
      "click PickBtn\n"
      "wait 0.3\n"
      "dump " + d + "carrying.json\n"
      // Home, just inside the opening of the player's base.
      "warp Players/Player 0 0 -19\n"
      "wait 0.3\n"
      "dump " + d + "placed.json\n"
      "wait 2.2\n"
      "dump " + d + "earning.json\n"
      "warp Players/Player -4.5 0 -24.5\n"
      "wait 0.3\n"
      "dump " + d + "collected.json\n"
      "click SellBtn\n"
      "wait 0.3\n"
      "dump " + d + "sold.json\n");
  ASSERT_EQ(code, kExitOk);

  const Json start = Dump("start.json");
  ASSERT_TRUE(start.is_object());
  const int startCoins = 45000;
  EXPECT_EQ(Coins(start), startCoins);
  EXPECT_EQ(Field(start, kLoot, "PickableObject", "itemType"), "Free");
  EXPECT_EQ(Field(start, kLoot, "PickableObject", "data")["basePrice"], 1600);

  const Json seen = Dump("seen.json");
  EXPECT_EQ(Field(seen, kPlayer, "PlayerCharacterController", "highlightedItem"), kLoot);
  EXPECT_TRUE(Active(seen, "HUD/GamePlayPanel/PickBtn"));

  const Json carrying = Dump("carrying.json");
  const std::string carried = std::string(kPlayer) + "/carryPoint/EnemyBaseNorthRot1";
  EXPECT_EQ(Field(carrying, kPlayer, "PlayerCharacterController", "carriedItem"), carried);
  EXPECT_TRUE(Field(carrying, carried, "PickableObject", "isPickedUp").get<bool>());
  EXPECT_EQ(Field(carrying, "Env/EnemyBaseNorth", "HomeBaseZone", "occupied")[1], false);
  EXPECT_EQ(Coins(carrying), startCoins);

  const Json placed = Dump("placed.json");
  const std::string home = std::string(kHomeSlot) + "/EnemyBaseNorthRot1";
  EXPECT_EQ(Field(placed, kPlayer, "PlayerCharacterController", "carriedItem"), nullptr);
  EXPECT_EQ(Field(placed, home, "PickableObject", "CurrentSlot"), kHomeSlot);
  EXPECT_EQ(Field(placed, home, "PickableObject", "baseOwner"), kPlayer);
  EXPECT_EQ(Coins(placed), startCoins + 160);  // a tenth of the price

  const Json earning = Dump("earning.json");
  const int purse = Field(earning, kHomeSlot, "BaseSlotManager", "generatedCash").get<int>();
  EXPECT_EQ(purse, 2 * 19);
  EXPECT_EQ(Coins(earning), startCoins + 160);
  // The purse floats over the earning slot for everyone to see.
  const std::string purseText = std::string(kHomeSlot) + "EarningText/Cash";
  EXPECT_EQ(Field(earning, kHomeSlot, "BaseSlotManager", "earningText"), purseText);
  EXPECT_TRUE(Shown(earning, purseText));
  EXPECT_EQ(Field(earning, purseText, "Text", "text"), "Cash: 38");
  EXPECT_FALSE(Shown(start, purseText)) << "an empty slot shows no purse";

  const Json collected = Dump("collected.json");
  EXPECT_EQ(Coins(collected), startCoins + 160 + purse);
  EXPECT_EQ(Field(collected, kHomeSlot, "BaseSlotManager", "generatedCash"), 0);
  EXPECT_EQ(Field(collected, "VantorraGameManager", "VantorraGameManager", "ActiveSlot"), kHomeSlot);
  EXPECT_TRUE(Active(collected, "HUD/GamePlayPanel/SellBtn"));

  const Json sold = Dump("sold.json");
  EXPECT_EQ(Coins(sold), startCoins + 160 + purse + 800);
  EXPECT_EQ(Field(sold, kHomeSlot, "BaseSlotManager", "currentObject"), nullptr);
  EXPECT_EQ(Field(sold, "Env/PlayerBase", "HomeBaseZone", "occupied")[0], false);  // free for the next rot
  EXPECT_FALSE(Active(sold, "HUD/GamePlayPanel/SellBtn"));
  EXPECT_FALSE(Shown(sold, purseText));
}

// A market rot bought with coins walks round the base's walls into the first slot by itself, even
// when the run is restarted on the way, and is not offered again while it walks.
TEST_F(CollectRotsEconomyScene, ABoughtRotWalksHomeThroughARestart) {
  const std::string d = dir.string() + "/";
  const int code = Play(
      "wait 0.5\n"
      "warp Players/Player -11.5 0 -22\n"  // on the market strip, by a Festerfang
      "wait 0.3\n"
      "dump " + d + "offered.json\n"
      "key E\n"
      "wait 0.5\n"
      "dump " + d + "walking.json\n"
      "key Escape\n"
      "wait 0.2\n"
      "click RestartBtn\n"
      "wait 12\n"
      "dump " + d + "home.json\n");
  ASSERT_EQ(code, kExitOk);
  constexpr const char* kMarketRot = "Env/Market/MarketRot1";
  const int startCoins = 45000;

  const Json offered = Dump("offered.json");
  ASSERT_TRUE(offered.is_object());
  EXPECT_EQ(Field(offered, kPlayer, "PlayerCharacterController", "highlightedItem"), kMarketRot);
  EXPECT_EQ(Field(offered, kMarketRot, "PickableObject", "itemType"), "Buy");
  EXPECT_EQ(Field(offered, kMarketRot, "PickableObject", "data")["basePrice"], 17500);
  EXPECT_TRUE(Active(offered, "HUD/GamePlayPanel/PickBtn"));

  const Json walking = Dump("walking.json");
  EXPECT_EQ(Coins(walking), startCoins - 17500);
  EXPECT_EQ(Field(walking, kPlayer, "PlayerCharacterController", "highlightedItem"), nullptr);
  EXPECT_FALSE(Active(walking, "HUD/GamePlayPanel/PickBtn"));
  EXPECT_EQ(Field(walking, "Env/PlayerBase", "HomeBaseZone", "occupied")[0], true);  // reserved

  const Json home = Dump("home.json");
  const std::string arrived = std::string(kHomeSlot) + "/MarketRot1";
  EXPECT_EQ(Field(home, arrived, "PickableObject", "CurrentSlot"), kHomeSlot);
  EXPECT_EQ(Field(home, arrived, "PickableObject", "itemType"), "Free");
  EXPECT_EQ(Field(home, arrived, "PickableObject", "baseOwner"), kPlayer);
  EXPECT_EQ(Coins(home), startCoins - 17500 + 1750);  // the placement bonus on arrival
}

}  // namespace
}  // namespace rr
