// The raid's world played through the headless runner: the base rotation after a minute of play
// and the gates' hold on the guards' paths, and an unlock pad paid for with watched videos,
// kept in the store across runs.
#include <gtest/gtest.h>

#include <string>

#include "engine/navigation/nav_mesh.h"
#include "game/raid/bases/base_cycle_manager.h"
#include "game/raid/bases/home_base_zone.h"
#include "runtime/game_session.h"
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

TEST_F(CollectRotsWorldScene, ThreeWatchedVideosOnTheGunPadUnlockTheGunAndTheUnlockIsKept) {
  // The ad service has its first video 8 seconds after it starts; each one plays 5 seconds.
  std::string script = "wait 9\n";
  for (int i = 0; i < 3; ++i)
    script += "warp Players/Player 3 0 -2\n"
              "wait 1.3\n"
              "ad watch\n"
              "wait 6.5\n"
              + DumpTo("round" + std::to_string(i)) +
              "warp Players/Player 0 0 -10\n"
              "wait 0.3\n";
  ASSERT_EQ(Play(script), kExitOk);
  EXPECT_EQ(Pref(Read("round0"), "Trigger_0_Gun_Progress"), 1);
  EXPECT_EQ(Pref(Read("round1"), "Trigger_0_Gun_Progress"), 2);
  const Json paid = Read("round2");
  EXPECT_EQ(Pref(paid, "Trigger_0_Gun_Progress"), 0);
  EXPECT_EQ(Pref(paid, "Trigger_0_Gun_Unlocked"), 1);
  EXPECT_EQ(Field(paid, "Players/Player", "PlayerCharacterController", "gunController"), "Players/Player/Gun");
  EXPECT_TRUE(Active(paid, "Players/Player/Gun"));
  EXPECT_FALSE(Active(paid, "Env/GunPad/Gun"));  // taken off the pad for its cool-down

  // A new run with the same data: the pad shows its gun again and counts from zero.
  ASSERT_EQ(Play("wait 0.5\n" + DumpTo("again")), kExitOk);
  const Json again = Read("again");
  EXPECT_EQ(Pref(again, "Trigger_0_Gun_Unlocked"), 1);
  EXPECT_EQ(Field(again, "Env/GunPad", "RewardTriggerPoint", "WatchedAds"), 0);
  EXPECT_TRUE(Active(again, "Env/GunPad/Gun"));
  EXPECT_EQ(Field(again, "Env/GunPad/Sign/Detail", "Text", "text"), "0/3");
}

}  // namespace
}  // namespace rr
