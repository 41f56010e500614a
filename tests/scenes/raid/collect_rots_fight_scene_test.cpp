// Fights in the raid played through the headless runner: a base's guard goes after the thief who
// took one of its rots, strikes at arm's length and sends the rot home.
#include <string>

#include "tests/scenes/raid/raid_run_fixture.h"

namespace rr {
namespace {

class CollectRotsFightScene : public RaidRun {};

constexpr const char* kPlayer = "Players/Player";

// One enemy base of the map: its place, and its guard and second slot by name.
struct Base {
  std::string name;  // "EnemyBaseNorth"
  float x, z;        // its centre
  std::string path() const { return "Env/" + name; }
  std::string guard() const { return name + "Guard"; }
  std::string slot() const { return path() + "/" + name + "Slot1"; }
  std::string rot() const { return name + "Rot1"; }
};

TEST_F(CollectRotsFightScene, TheGuardChasesTheThiefHitsItAndTheRotGoesBackToItsBase) {
  const std::string d = dir.string() + "/";
  // A locked base's gate keeps its own guard out as well: the theft is from the base the
  // rotation opens first, which the same seed opens again in the run that follows.
  ASSERT_EQ(Play("wait 1\ndump " + d + "open.json\n"), kExitOk);
  const std::string open = Field(Dump("open.json"), "BaseCycleManager", "BaseCycleManager", "UnlockedBase");
  const Base bases[] = {{"EnemyBaseWest", -20, 22}, {"EnemyBaseNorth", 4, 25}, {"EnemyBaseEast", 25, 22}};
  const Base* chosen = nullptr;
  for (const Base& b : bases)
    if (b.path() == open) chosen = &b;
  ASSERT_NE(chosen, nullptr) << open;
  const Base& base = *chosen;
  const std::string kGuard = base.guard(), kSlot = base.slot();
  auto at = [](float x, float z) { return std::to_string(x) + " 0 " + std::to_string(z); };

  std::string script =
      "wait 1\n"
      "dump " + d + "start.json\n"
      "warp " + kGuard + " " + at(base.x, base.z - 10) + "\n"   // out in front of its base, some way from the slot
      "warp Players/Player " + at(base.x, base.z - 2.6f) + "\n"  // in the base, by its second slot
      "wait 0.3\n"
      "click PickBtn\n"
      "wait 0.1\n"
      "dump " + d + "carrying.json\n";
  constexpr int kSteps = 12;
  for (int i = 0; i < kSteps; ++i) script += "wait 0.25\ndump " + d + "t" + std::to_string(i) + ".json\n";
  ASSERT_EQ(Play(script), kExitOk);

  const Json start = Dump("start.json");
  ASSERT_TRUE(start.is_object());
  EXPECT_EQ(Field(start, kGuard, "BaseGuardController", "HomeBaseZone"), base.path());
  EXPECT_EQ(Field(start, base.path(), "HomeBaseZone", "ownerBehaviour"), kGuard);

  const Json carrying = Dump("carrying.json");
  const std::string carried = std::string(kPlayer) + "/carryPoint/" + base.rot();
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
  const std::string home = kSlot + "/" + base.rot();
  EXPECT_EQ(Field(hit, home, "PickableObject", "CurrentSlot"), kSlot);
  EXPECT_FALSE(Field(hit, home, "PickableObject", "isPickedUp").get<bool>());
  EXPECT_EQ(Field(hit, base.path(), "HomeBaseZone", "occupied")[1], true);
}

// Three market rots walk into the player's base, so however the guards behind locked gates pick
// their targets, the open base's guard has one left to come for; the player waits far off. With
// this seed the first base to open is full, so its guard stays home; the next opens at 60 s.
TEST_F(CollectRotsFightScene, AGuardStealsARotFromThePlayersBaseAndItLandsInTheGuardsBase) {
  const std::string d = dir.string() + "/";
  std::string script = "wait 1\n";
  for (const char* z : {"-26", "-22", "-18"})
    script += std::string("warp Players/Player -11.5 0 ") + z + "\nwait 0.3\nkey E\nwait 0.3\n";
  script += "warp Players/Player 28 0 -28\n";
  constexpr int kSteps = 25;
  for (int i = 0; i < kSteps; ++i) script += "wait 4\ndump " + d + "s" + std::to_string(i) + ".json\n";
  ASSERT_EQ(Play(script), kExitOk);

  const std::string homeBase = "Env/PlayerBase";
  std::string carrier, loot;  // the guard seen carrying a rot of the player's, and that rot's name
  int landedAt = -1;
  for (int i = 0; i < kSteps && landedAt < 0; ++i) {
    const Json s = Dump("s" + std::to_string(i) + ".json");
    for (const Json& o : s["objects"]) {
      const Json& c = o["components"];
      if (carrier.empty() && c.contains("BaseGuardController") && c["BaseGuardController"]["carriedItem"].is_string()) {
        const std::string item = c["BaseGuardController"]["carriedItem"];
        if (item.find("MarketRot") == std::string::npos) continue;
        carrier = o["path"];
        loot = item.substr(item.rfind('/') + 1);
        EXPECT_EQ(c["BaseGuardController"]["currentState"], "ReturnToBase");
        EXPECT_EQ(Field(s, carrier + "/Model", "Animator", "parameters")["HandUp"], true);  // the carrying pose
      }
      if (!loot.empty() && o["name"] == loot && c.contains("PickableObject") &&
          c["PickableObject"]["CurrentSlot"].is_string()) {
        const std::string slot = c["PickableObject"]["CurrentSlot"];
        if (slot.rfind(homeBase, 0) == 0) continue;  // not yet taken, or still at home
        EXPECT_EQ(c["PickableObject"]["baseOwner"], carrier);
        EXPECT_EQ(slot.substr(0, slot.find('/', 4)), Field(s, carrier, "BaseGuardController", "HomeBaseZone"));
        landedAt = i;
      }
    }
  }
  ASSERT_FALSE(carrier.empty()) << "no guard carried a rot of the player's base";
  EXPECT_GE(landedAt, 0) << carrier << " never secured " << loot << " in its base";
}

// The gun from its pad (three videos), fired straight ahead at a guard: at the starting camera
// pitch the shot flies level, knocks the guard down and bursts where it lands.
TEST_F(CollectRotsFightScene, TheGunsShotFliesLevelAndKnocksAGuardDown) {
  const std::string d = dir.string() + "/";
  std::string script = "wait 9\n";  // the ad service has its first video by then
  for (int i = 0; i < 3; ++i)
    script += "warp Players/Player 3 0 -2\nwait 1.3\nad watch\nwait 6.5\nwarp Players/Player 0 0 -10\nwait 0.3\n";
  script +=
      "click OkBtn\n"
      "warp Players/Player 4 0 8\n"
      "wait 1\n"
      "warp EnemyBaseNorthGuard 4 0 16\n"
      "key Space\n"
      "wait 0.6\n"
      "dump " + d + "shot.json\n";
  ASSERT_EQ(Play(script), kExitOk);

  const Json shot = Dump("shot.json");
  ASSERT_EQ(Field(shot, kPlayer, "PlayerCharacterController", "gunController"), "Players/Player/Gun");
  EXPECT_EQ(Field(shot, "EnemyBaseNorthGuard", "BaseGuardController", "currentState"), "Knockback");
  bool burst = false;
  for (const Json& o : shot["objects"])
    if (o["name"] == "ShotImpact") {
      burst = true;
      EXPECT_GT(o["position"][1].get<float>(), 0.5f);  // on the guard, not in the ground
    }
  EXPECT_TRUE(burst);
}

}  // namespace
}  // namespace rr
