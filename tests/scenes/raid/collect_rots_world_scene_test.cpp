// The raid's world played through the headless runner: the base rotation after a minute of play
// and the gates' hold on the guards' paths, and an unlock pad paid for with watched videos,
// kept in the store across runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/navigation/nav_mesh.h"
#include "game/raid/bases/base_cycle_manager.h"
#include "game/raid/bases/home_base_zone.h"
#include "runtime/game_session.h"
#include "scenes/common/layout_json.h"
#include "scenes/common/scene_names.h"
#include "tests/scenes/raid/raid_run_fixture.h"

namespace rr {
namespace {

constexpr const char* kBases[] = {"Env/EnemyBaseWest", "Env/EnemyBaseNorth", "Env/EnemyBaseEast"};

class CollectRotsWorldScene : public RaidRun {
 public:
  // A script line that dumps into dir/name.json, read back by Read(name).
  std::string DumpTo(const std::string& name) const { return "dump " + (dir / (name + ".json")).string() + "\n"; }
  Json Read(const std::string& name) const { return Dump(name + ".json"); }
  static int Pref(const Json& dump, const std::string& key) { return dump["prefs"].value(key, -1); }
  using RaidRun::Field;
};

// A part of a base named after it: Part("Env/EnemyBaseWest", "Gate") is "Env/EnemyBaseWest/EnemyBaseWestGate".
std::string Part(const std::string& base, const char* part) { return base + "/" + base.substr(4) + part; }

// Exactly one enemy base open and named by the rotation; returns it.
std::string OpenBase(const Json& dump) {
  std::string open;
  for (const char* base : kBases) {
    if (CollectRotsWorldScene::Field(dump, base, "HomeBaseZone", "IsBaseLocked") != false) continue;
    EXPECT_TRUE(open.empty()) << "two open bases: " << open << " and " << base;
    open = base;
  }
  EXPECT_EQ(CollectRotsWorldScene::Field(dump, "BaseCycleManager", "BaseCycleManager", "UnlockedBase"), open);
  return open;
}

TEST_F(CollectRotsWorldScene, AfterAMinuteOfPlayAnotherBaseIsOpenAndTheFirstIsLocked) {
  ASSERT_EQ(Play("wait 1\n" + DumpTo("first") + "wait 60\n" + DumpTo("second")), kExitOk);
  const Json first = Read("first"), second = Read("second");
  const std::string before = OpenBase(first), after = OpenBase(second);
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());
  EXPECT_NE(before, after);

  // The first base is closed behind its lasers and counts down to the next switch; the open
  // one shows no time.
  EXPECT_EQ(Field(second, Part(before, "Gate"), "LaserBarrierController", "isActive"), true);
  EXPECT_TRUE(Active(second, Part(before, "Gate/Laser")));
  EXPECT_FALSE(Active(second, Part(after, "Gate/Laser")));
  EXPECT_NEAR(Field(second, before, "HomeBaseZone", "remainingTime").get<double>(), 59, 1.1);
  EXPECT_EQ(Field(second, Part(after, "Timer/timerText"), "Text", "text"), "");
  const std::string notice = Field(second, "HUD/GamePlayPanel/BaseOpenTxt", "Text", "text");
  EXPECT_NE(notice.find(" base is open!"), std::string::npos) << notice;
}

// The guards' side of the gates: on the scene's own navigation mesh, a path into a locked base
// stops at its gate, and one into the open base arrives.
TEST_F(CollectRotsWorldScene, APathIntoALockedBaseIsBlockedWhileTheOpenOneIsReachable) {
  RunOptions options;
  options.headless = true;
  options.dataDir = (dir / "data").string();
  GameSession session;
  std::string error;
  ASSERT_TRUE(session.Start(options, kCollectRotsSceneIndex, 1480, 720, &error)) << error;
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    BaseCycleManager* cycle = BaseCycleManager::Instance();
    ASSERT_NE(cycle, nullptr);
    int open = 0, blocked = 0;
    for (const auto& b : cycle->allBases) {
      HomeBaseZone* base = b.get();
      ASSERT_NE(base, nullptr);
      NavMeshPath path;
      NavMesh::CalculatePath({0, 0, 5}, base->BaseTargetPos->position(), NavMesh::AllAreas, path);
      const bool arrives = path.status == NavMeshPathStatus::PathComplete;
      EXPECT_EQ(arrives, base == cycle->UnlockedBase.get()) << base->gameObject()->name;
      open += arrives;
      blocked += !arrives;
    }
    EXPECT_EQ(open, 1);
    EXPECT_EQ(blocked, 2);
  };
  for (int i = 0; i < 30; ++i) session.Tick(1.0f / 30);
  check("at the start");
  for (int i = 0; i < 60 * 30; ++i) session.Tick(1.0f / 30);
  check("after the first switch");
  session.End();
}

// Three videos watched standing on the pad at x, z, a dump (roundN) after each; the character
// steps off between them (after the last a character pad has parked it).
std::string PayPad(const CollectRotsWorldScene& run, const char* x, const char* z) {
  // The ad service has its first video 8 seconds after it starts; each one plays 5 seconds.
  std::string script = "wait 9\n";
  for (int i = 0; i < 3; ++i) {
    script += std::string("warp Players/Player ") + x + " 0 " + z + "\n" +
              "wait 1.3\n"
              "ad watch\n"
              "wait 6.5\n"
              + run.DumpTo("round" + std::to_string(i));
    if (i < 2) script += "warp Players/Player 0 0 -10\nwait 0.3\n";
  }
  return script;
}

TEST_F(CollectRotsWorldScene, ThreeWatchedVideosOnTheGunPadUnlockTheGunAndTheUnlockIsKept) {
  ASSERT_EQ(Play(PayPad(*this, "3", "-2")), kExitOk);
  EXPECT_EQ(Pref(Read("round0"), "Trigger_0_Gun_Progress"), 1);
  EXPECT_EQ(Pref(Read("round1"), "Trigger_0_Gun_Progress"), 2);
  const Json paid = Read("round2");
  EXPECT_EQ(Pref(paid, "Trigger_0_Gun_Progress"), 0);
  EXPECT_EQ(Pref(paid, "Trigger_0_Gun_Unlocked"), 1);
  EXPECT_EQ(Field(paid, "Players/Player", "PlayerCharacterController", "gunController"), "Players/Player/Gun");
  EXPECT_TRUE(Active(paid, "Players/Player/Gun"));
  EXPECT_FALSE(Active(paid, "Env/GunPad/Gun"));  // taken off the pad for its cool-down

  // A new run with the same data: the character holds the gun from the start, and the pad
  // shows its gun again and counts from zero.
  ASSERT_EQ(Play("wait 0.5\n" + DumpTo("again")), kExitOk);
  const Json again = Read("again");
  EXPECT_EQ(Pref(again, "Trigger_0_Gun_Unlocked"), 1);
  EXPECT_EQ(Field(again, "Players/Player", "PlayerCharacterController", "gunController"), "Players/Player/Gun");
  EXPECT_TRUE(Active(again, "Players/Player/Gun"));
  EXPECT_EQ(Field(again, "Env/GunPad", "RewardTriggerPoint", "WatchedAds"), 0);
  EXPECT_TRUE(Active(again, "Env/GunPad/Gun"));
  EXPECT_EQ(Field(again, "Env/GunPad/Sign/Detail", "Text", "text"), "0/3");
}

// What a pad unlocked stays the player's in the next run with the same data: the hammer in hand,
// the pet at heel, the character taken on its pad playing.
TEST_F(CollectRotsWorldScene, WhatAPadUnlockedIsTheirsAgainAfterARestart) {
  struct Case {
    const char* reward;
    std::string firstRun;  // unlocks it
    std::function<void(const Json& next)> check;
  };
  const Case cases[] = {
      {"the hammer", "pref set Trigger_1_Tool_Unlocked int 1\n",
       [](const Json& next) {
         EXPECT_EQ(Field(next, "Players/Player", "PlayerCharacterController", "CurrentWeapon"), "Players/Player/Hammer");
         EXPECT_TRUE(Active(next, "Players/Player/Hammer"));
         EXPECT_FALSE(Active(next, "Players/Player/Bat"));
       }},
      {"the pet", "pref set Trigger_0_Pet_Unlocked int 1\n",
       [](const Json& next) {
         EXPECT_EQ(Field(next, "Pet", "PetCompanionController", "player"), "Players/Player");  // off its pad
       }},
      {"the second character", PayPad(*this, "-8", "-6"),
       [](const Json& next) {
         EXPECT_EQ(Field(next, "VantorraGameManager", "VantorraGameManager", "CurrentPlayerSteal"),
                   "Env/CharacterPad/PlayerTwo");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reward);
    std::filesystem::remove_all(dir / "data");
    ASSERT_EQ(Play(c.firstRun + "wait 0.5\n"), kExitOk);
    ASSERT_EQ(Play("wait 0.5\n" + DumpTo("next")), kExitOk);
    c.check(Read("next"));
  }
}

// A character the layout puts off the ground (it would stand in the void) starts on the ground,
// inside its edge, with one error naming the field.
TEST_F(CollectRotsWorldScene, ACharacterPlacedOffTheGroundStartsOnIt) {
  Json text = layout::File("raid_layout.json");
  text["players"][0]["position"] = {0, 0, -90};
  layout::SetFileText("raid_layout.json", text.dump());
  const int code = Play("wait 0.5\n" + DumpTo("start"));
  layout::ResetContent();
  ASSERT_EQ(code, kExitOk);
  const Json start = Read("start");
  const Json& at = Object(start, "Players/Player")["position"];
  EXPECT_GT(at[2].get<float>(), -32.0f);
  EXPECT_LT(at[2].get<float>(), -31.0f);
  EXPECT_FLOAT_EQ(at[0].get<float>(), 0.0f);
  int errors = 0;
  for (const Json& line : start["log"])
    errors += line.value("message", "").find("players[0].position: (0.000000, -90.000000) lies off the ground") !=
              std::string::npos;
  EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace rr
