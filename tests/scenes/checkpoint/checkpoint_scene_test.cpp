// The checkpoint scene played by the headless runner, read back from its dumps. The worker's
// goods are drawn from the seed, so each test first finds a seed that sends the worker it needs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/math/vector.h"
#include "runtime/headless_runner.h"
#include "scenes/common/scene_names.h"
#include "scenes/scene_registry.h"
#include "tests/support/dump_reader.h"
#include "tests/support/temp_directory.h"

namespace rr {
namespace {

using test::Json;

class CheckpointSceneTest : public ::testing::Test, public test::DumpReader {
 protected:
  void SetUp() override {
    RegisterScenes();
    options.headless = true;
    options.dataDir = (dir / "data").string();
  }

  // Plays the script in the checkpoint; "dump NAME" writes NAME.json in the test's directory.
  int Play(const std::string& script) {
    std::string text;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("dump ", 0) == 0) line = "dump " + (dir / (line.substr(5) + ".json")).string();
      text += line + "\n";
    }
    options.scriptFile = dir.Write("run.script", text);
    return HeadlessRunner::Run(options, kCheckpointSceneIndex);
  }
  Json Dump(const std::string& name) const { return ReadDump(dir / (name + ".json")); }
  // Dumps every step seconds up to seconds, named t1, t2, ...
  static std::string Timeline(float step, float seconds) {
    std::string s;
    for (int i = 1; i * step <= seconds + 1e-4f; ++i) s += "wait " + std::to_string(step) + "\ndump t" + std::to_string(i) + "\n";
    return s;
  }

  static const Json* Find(const Json& dump, const std::function<bool(const Json&)>& match) {
    for (const Json& o : dump["objects"])
      if (match(o)) return &o;
    return nullptr;
  }
  static const Json* Worker(const Json& dump) {
    return Find(dump, [](const Json& o) { return o["components"].contains("WorkerInventory"); });
  }
  // The factory cash, "Coin" (0 until written).
  static int Coin(const Json& dump) { return dump["prefs"].contains("Coin") ? dump["prefs"]["Coin"].get<int>() : 0; }

  // A seed whose worker, 1.5 s in, carries goods of kind ("Legit", "Stolen") or none (""),
  // and hides a stolen item exactly when hidesLoot.
  std::uint32_t SeedFor(const std::string& kind, bool hidesLoot = false) {
    for (std::uint32_t seed = 1; seed < 60; ++seed) {
      options.seed = seed;
      if (Play("wait 1.5\ndump probe\n") != kExitOk) continue;
      Json probe = Dump("probe");
      const Json* w = Worker(probe);
      if (!w) continue;
      const Json& inv = (*w)["components"]["WorkerInventory"];
      const bool hidden = !inv["hiddenItem"].is_null() &&
                          Component(probe, inv["hiddenItem"], "WorkerItem")["ItemType"] == "Stolen";
      std::string carried;
      if (!inv["carriedItem"].is_null()) carried = Component(probe, inv["carriedItem"], "WorkerItem")["ItemType"];
      if (carried == kind && hidden == hidesLoot) return seed;
    }
    ADD_FAILURE() << "no seed sends a worker with " << (kind.empty() ? "nothing" : kind);
    return 1;
  }

  LogCapture quiet;
  test::TempDirectory dir{"rotraid-checkpoint"};
  RunOptions options;
};

// One honest worker: it comes 1 s after the start, hands its goods over at the store (1 s of
// glide, then the credit; 0.5 s later the shelf; 2.5 s later the walk on), passes the scanner
// on green and waits at the pay point with the let-pass offer and the keypad armed.
TEST_F(CheckpointSceneTest, AWorkerHandsItsGoodsInPassesTheScannerAndWaitsAtThePayPoint) {
  options.seed = SeedFor("Legit");
  constexpr float kStep = 0.25f;
  ASSERT_EQ(Play(Timeline(kStep, 22)), kExitOk);
  std::vector<Json> t;
  for (int i = 1; i * kStep <= 22 + 1e-4f; ++i) t.push_back(Dump("t" + std::to_string(i)));
  auto at = [&](std::size_t i) { return (i + 1) * kStep; };

  EXPECT_EQ(Worker(t[2]), nullptr);  // 0.75 s
  ASSERT_NE(Worker(t[4]), nullptr);  // 1.25 s
  EXPECT_LT(Distance(Position(*Worker(t[4])), Position(Object(t[4], "Route/SpawnPoint"))), 0.8f);

  float entered = -1, deposited = -1, sentOn = -1, arrived = -1;
  const Vector3 spot = Position(Object(t[0], "Env/StoreSpot"));
  const Vector3 pay = Position(Object(t[0], "Route/PayDestination"));
  std::string goodsPath;
  int price = 0;
  for (std::size_t i = 4; i < t.size(); ++i) {
    const Json* w = Worker(t[i]);
    ASSERT_NE(w, nullptr) << at(i);
    const Json& inv = (*w)["components"]["WorkerInventory"];
    if (entered < 0 && Distance(Position(*w), spot) < 0.2f) entered = at(i);
    if (deposited < 0 && inv["hasDeposited"] == true) {
      deposited = at(i);
      goodsPath = inv["carriedItem"];
      price = Component(t[i], goodsPath, "WorkerItem")["Price"];
      EXPECT_EQ(Coin(t[i]), price);
      EXPECT_EQ(Component(t[i], "HUD/GamePlayPanel/FactoryCashPanel/TotalCashTxt", "Text")["text"],
                "Factory Cash: " + std::to_string(price));
    }
    if (sentOn < 0 && inv["CurrentTargetPos"] == "Route/PayDestination") sentOn = at(i);
    if (arrived < 0 && Distance(Position(*w), pay) < 0.2f) arrived = at(i);
  }
  ASSERT_GT(entered, 0);
  EXPECT_NEAR(deposited - entered, 1.0f, 2 * kStep);
  EXPECT_NEAR(sentOn - entered, 4.0f, 2 * kStep);
  ASSERT_GT(arrived, sentOn);

  // The goods stand on a shelf of the store.
  const Json& last = t.back();
  EXPECT_EQ(goodsPath.rfind("Env/StoreZone/", 0), 0u) << goodsPath;
  const Vector3 onShelf = Position(Object(last, goodsPath));
  bool shelved = false;
  for (const char* shelf : {"Env/ShelfArea1", "Env/ShelfArea2"})
    shelved |= Distance(Vector3(onShelf.x, 0, onShelf.z), Vector3(Position(Object(last, shelf)).x, 0,
                                                                   Position(Object(last, shelf)).z)) < 1.0f;
  EXPECT_TRUE(shelved);
  EXPECT_EQ(Coin(last), price);

  // The scanner judged it clean; the pay point offers let-pass and arms the keypad.
  EXPECT_EQ(Component(last, "Env/ScannerZone", "ScannerZone")["isFlashing"], false);
  EXPECT_TRUE(Active(last, "Env/GreenLight"));
  EXPECT_FALSE(Active(last, "Env/RedLight"));
  EXPECT_TRUE(Active(last, "HUD/EnterSalaryPanel"));
  EXPECT_EQ(Component(last, "HUD/GamePlayPanel/letPassButton", "Button")["attentionAnimation"], true);
  EXPECT_EQ(Component(last, "HUD/GamePlayPanel/Keypad", "SalaryUIManager")["CanPaySalary"], true);
  EXPECT_LT(Distance(Position(Object(last, "Main Camera")), Position(Object(last, "CameraViews/SalaryView"))), 0.01f);
}

// The three ends of a visit, each on the complete panel with the factory cash.
class CheckpointVisitEndTest : public CheckpointSceneTest {
 protected:
  static constexpr const char* kComplete = "HUD/CompletePanel";
  static constexpr const char* kCompleteCash = "HUD/CompletePanel/Box/CompleteCoinsTxt";
  static std::string Text(const Json& dump, const std::string& path) { return Component(dump, path, "Text")["text"]; }
  static int Price(const Json& dump) {
    const Json* w = Worker(dump);
    return w ? Component(dump, (*w)["components"]["WorkerInventory"]["carriedItem"], "WorkerItem")["Price"].get<int>() : 0;
  }
  static int Trust(const Json& dump) { return Component(dump, "TrustMeterManager", "TrustMeterManager")["trust"]; }
};

// Salary 5 and bonus 3: the factory cash falls by exactly 8, the coins fly to the hand and the
// worker leaves through the exit.
TEST_F(CheckpointVisitEndTest, AnHonestWorkerIsPaidAndLetThrough) {
  options.seed = SeedFor("Legit");
  ASSERT_EQ(Play("wait 19\n"
                 "dump waiting\n"
                 "click Key5\n"
                 "click bonusText\n"
                 "click Key3\n"
                 "wait 0.6\n"
                 "click letPassButton\n"
                 "dump paid\n"
                 "wait 14\n"
                 "dump done\n"),
            kExitOk);
  Json waiting = Dump("waiting"), paid = Dump("paid"), done = Dump("done");
  const int price = Price(waiting);
  ASSERT_GE(price, 30);
  EXPECT_EQ(Coin(waiting), price);
  EXPECT_EQ(Coin(paid), price - 8);
  EXPECT_EQ(Text(paid, "HUD/GamePlayPanel/FactoryCashPanel/TotalCashTxt"), "Factory Cash: " + std::to_string(price - 8));
  EXPECT_EQ(Worker(done), nullptr);
  EXPECT_TRUE(Active(done, kComplete));
  EXPECT_EQ(Text(done, kCompleteCash), std::to_string(price - 8));
  EXPECT_EQ(Coin(done), price - 8);
  EXPECT_EQ(Trust(done), 100);
}

TEST_F(CheckpointVisitEndTest, AnEmptyHandedWorkerIsSentToTheShower) {
  options.seed = SeedFor("");
  ASSERT_EQ(Play("wait 15\n"
                 "dump waiting\n"
                 "click ShowerButton\n"
                 "wait 12\n"
                 "dump done\n"),
            kExitOk);
  Json waiting = Dump("waiting"), done = Dump("done");
  EXPECT_TRUE(Active(waiting, "HUD/EmptyHandedPanel"));
  EXPECT_EQ(Component(waiting, "HUD/GamePlayPanel/Keypad", "SalaryUIManager")["CanPaySalary"], false);
  EXPECT_EQ(Worker(done), nullptr);
  EXPECT_TRUE(Active(done, kComplete));
  EXPECT_EQ(Text(done, kCompleteCash), "0");
  EXPECT_EQ(Coin(done), 0);
  EXPECT_EQ(Trust(done), 100);
}

// The officer walks the thief into a cell, where a prisoner takes its place and roams; the
// police's coins are a flourish and the cash keeps the price the goods brought.
TEST_F(CheckpointVisitEndTest, AThiefIsReportedAndLockedUp) {
  options.seed = SeedFor("Stolen");
  ASSERT_EQ(Play("wait 19\n"
                 "dump waiting\n"
                 "click policeButton\n"
                 "wait 20\n"
                 "dump done\n"
                 "wait 6\n"
                 "dump later\n"),
            kExitOk);
  Json waiting = Dump("waiting"), done = Dump("done"), later = Dump("later");
  const int price = Price(waiting);
  EXPECT_TRUE(Active(waiting, "HUD/SuspiciousActivityPanel"));
  EXPECT_EQ(Component(waiting, "Env/ScannerZone", "ScannerZone")["isFlashing"], true);

  EXPECT_EQ(Worker(done), nullptr);
  EXPECT_TRUE(Active(done, kComplete));
  EXPECT_EQ(Text(done, kCompleteCash), std::to_string(price));
  EXPECT_EQ(Coin(done), price);
  EXPECT_EQ(Trust(done), 100);
  const std::string cell = Component(done, "Env/PoliceRaidManager", "PoliceRaidManager")["SelectedPrisonManager"];
  ASSERT_NE(Find(done, [&](const Json& o) { return o["path"] == cell + "/Prisoner"; }), nullptr) << cell;

  // Still roaming later, on its cell's floor, behind a closed door.
  const Json& prisoner = Object(later, cell + "/Prisoner");
  EXPECT_EQ(prisoner["components"]["PrisonerAI"]["isRoaming"], true);
  const Vector3 at = Position(prisoner), floor = Position(Object(later, cell + "/Floor"));
  EXPECT_LT(std::fabs(at.x - floor.x), 2.2f);
  EXPECT_LT(std::fabs(at.z - floor.z), 1.9f);
  EXPECT_EQ(Component(later, cell, "PrisonManager")["isDoorOpen"], false);
}

}  // namespace
}  // namespace rr
