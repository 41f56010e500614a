// The raid as a player meets it, through the headless runner: the way into the base, and what
// the base remembers between runs.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/scenes/raid/raid_run_fixture.h"

namespace rr {
namespace {

class CollectRotsLookScene : public RaidRun {
 protected:
  Vector3 PlayerAt(const Json& dump) {
    const Json& p = Object(dump, "Players/Player")["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
  }
};

// The player's base opens north (z = -17, the opening 4 m wide between wall ends at x = -2 and
// 2): a character running through it with its body over a wall's end slides past the end
// instead of catching on it, in and out.
TEST_F(CollectRotsLookScene, ACharacterRunningAtTheOpeningSlidesPastTheWallEnds) {
  struct Case {
    float x, z, vertical, pastZ;
  };
  const Case cases[] = {{1.8f, -14, -1, -19}, {-1.8f, -14, -1, -19}, {1.9f, -20, 1, -15}, {-1.9f, -20, 1, -15}};
  std::string script = "wait 0.5\n";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    script += "warp Players/Player " + std::to_string(c.x) + " 0 " + std::to_string(c.z) + "\nwait 0.2\n";
    script += "axis Vertical " + std::to_string(c.vertical) + "\nwait 1.2\n";
    script += "dump " + (dir / ("opening" + std::to_string(i) + ".json")).string() + "\naxis Vertical 0\n";
  }
  ASSERT_EQ(Play(script), kExitOk);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const Vector3 at = PlayerAt(Dump("opening" + std::to_string(i) + ".json"));
    if (c.vertical < 0) EXPECT_LT(at.z, c.pastZ) << "in at x " << c.x;
    else EXPECT_GT(at.z, c.pastZ) << "out at x " << c.x;
  }
}

// A coin video that cannot be shown yet (the ad service asks for its first videos 8 seconds in)
// or that is closed before its end says so on screen for a moment, and pays nothing; one
// watched to its end pays and says nothing.
TEST_F(CollectRotsLookScene, TheCoinVideoSaysWhenThereIsNoneAndWhenItPaidNothing) {
  const std::string d = dir.string() + "/";
  ASSERT_EQ(Play("wait 1\n"
                 "click FreeCoinsBtn\n"
                 "wait 0.2\n"
                 "dump " + d + "none.json\n"
                 "wait 3\n"
                 "dump " + d + "gone.json\n"
                 "wait 7\n"
                 "click FreeCoinsBtn\n"
                 "ad close\n"
                 "wait 1\n"
                 "dump " + d + "closed.json\n"
                 "wait 3\n"
                 "click FreeCoinsBtn\n"
                 "ad watch\n"
                 "wait 7\n"
                 "dump " + d + "watched.json\n"),
            kExitOk);
  constexpr const char* kNotice = "HUD/GamePlayPanel/VideoNoticeTxt";
  const Json none = Dump("none.json");
  EXPECT_TRUE(Active(none, kNotice));
  EXPECT_EQ(Field(none, kNotice, "Text", "text"), "No video right now");
  EXPECT_FALSE(Active(Dump("gone.json"), kNotice)) << "a short note";

  const Json closed = Dump("closed.json");
  EXPECT_TRUE(Active(closed, kNotice));
  EXPECT_EQ(Field(closed, kNotice, "Text", "text"), "Video closed early: no reward");
  EXPECT_EQ(Coins(closed), 45000);

  const Json watched = Dump("watched.json");
  EXPECT_EQ(Coins(watched), 46000);
  EXPECT_FALSE(Active(watched, kNotice));
}

// What the player brought home stays home: a rot stolen and placed in one run stands in the
// same slot when the raid is started again on the same saved progress, earning, with no second
// placement bonus; entries the store holds that name no rot, or are not names, are skipped
// with one warning each and the rest comes back.
TEST_F(CollectRotsLookScene, TheBaseComesBackInTheNextRunWithoutASecondBonus) {
  const std::string d = dir.string() + "/";
  ASSERT_EQ(Play("wait 0.5\n"
                 "warp Players/Player 4 0 22.4\n"  // by the north base's Murkpod
                 "wait 0.3\n"
                 "click PickBtn\n"
                 "wait 0.3\n"
                 "warp Players/Player 0 0 -19\n"
                 "wait 0.5\n"
                 "pref set PlayerBaseSlot_5 string nosuchrot\n"
                 "pref set PlayerBaseSlot_6 int 7\n"
                 "dump " + d + "first.json\n"),
            kExitOk);
  const Json first = Dump("first.json");
  ASSERT_TRUE(first.is_object());
  EXPECT_EQ(first["prefs"]["PlayerBaseSlot_0"], "murkpod");
  EXPECT_EQ(Field(first, "Env/PlayerBase/PlayerSlot0/EnemyBaseNorthRot1", "PickableObject", "CurrentSlot"),
            "Env/PlayerBase/PlayerSlot0");
  const int coins = Coins(first);
  EXPECT_EQ(coins, 45000 + 160) << "the placement bonus, once";

  ASSERT_EQ(Play("wait 0.5\n"
                 "dump " + d + "again.json\n"
                 "wait 2\n"
                 "dump " + d + "earning.json\n"
                 "warp Players/Player -4.5 0 -24.5\n"
                 "wait 0.3\n"
                 "click SellBtn\n"
                 "wait 0.3\n"
                 "dump " + d + "sold.json\n"),
            kExitOk);
  const Json again = Dump("again.json");
  const std::string back = "Env/PlayerBase/PlayerSlot0/SavedRot_murkpod";
  EXPECT_EQ(Field(again, back, "PickableObject", "CurrentSlot"), "Env/PlayerBase/PlayerSlot0");
  EXPECT_EQ(Field(again, back, "PickableObject", "baseOwner"), "Players/Player");
  EXPECT_EQ(Field(again, "Env/PlayerBase", "HomeBaseZone", "occupied")[0], true);
  EXPECT_EQ(Coins(again), coins) << "no second placement bonus";
  EXPECT_EQ(Field(Dump("earning.json"), "Env/PlayerBase/PlayerSlot0", "BaseSlotManager", "generatedCash"), 2 * 19);

  int warnings = 0;
  for (const Json& line : again["log"])
    if (line.dump().find("[PlayerBaseMemory] Skipped") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 2);
  EXPECT_FALSE(again["prefs"].contains("PlayerBaseSlot_5"));
  EXPECT_FALSE(again["prefs"].contains("PlayerBaseSlot_6"));
  EXPECT_EQ(again["prefs"]["PlayerBaseSlot_0"], "murkpod");
  EXPECT_FALSE(Dump("sold.json")["prefs"].contains("PlayerBaseSlot_0")) << "sold: nothing to bring back";
}

// The market is priced for a new player: the starting coins buy one or two of its rots, never
// three, let alone the whole row.
TEST_F(CollectRotsLookScene, TheStartingCoinsBuyOneOrTwoMarketRotsNotTheRow) {
  const std::string d = dir.string() + "/";
  ASSERT_EQ(Play("wait 0.2\ndump " + d + "market.json\n"), kExitOk);
  const Json market = Dump("market.json");
  std::vector<int> prices;
  for (const Json& o : market["objects"])
    if (o["components"].contains("PickableObject") && o["path"].get<std::string>().rfind("Env/Market/", 0) == 0)
      prices.push_back(o["components"]["PickableObject"]["data"]["basePrice"].get<int>());
  ASSERT_GE(prices.size(), 3u);
  std::sort(prices.begin(), prices.end());
  const int coins = Coins(market);
  EXPECT_LE(prices[0] + prices[1], coins) << "two of the cheapest";
  EXPECT_GT(prices[0] + prices[1] + prices[2], coins) << "but not three";
}

}  // namespace
}  // namespace rr
