/*
 * Runs the whole headless runner inside the test process on the test scene and judges it from
 * outside: by its exit status, its JSON dump, its summary line on stdout and the files it leaves.
 * The fixture holds one RunOptions that each test fills in, plus a temporary directory for
 * scripts, dumps and saved preferences. Scenes are registered before any run. The log history
 * belongs to the process rather than to a run, so it is cleared where a test needs a fresh start.
 */
#include "runtime/headless_runner.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <map>
#include <string>

#include "engine/core/debug.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/preference_store.h"
#include "runtime/frame_stats.h"
#include "scenes/scene_registry.h"
#include "scenes/test/test_scenes.h"
#include "tests/support/dump_reader.h"
#include "tests/support/temp_directory.h"

namespace rr {
namespace {

using test::Json;
using test::TempDirectory;

class HeadlessRunnerTest : public ::testing::Test, protected test::DumpReader {
 protected:
  void SetUp() override {
    RegisterScenes();
    Debug::ClearHistory();
    options.headless = true;
    options.dataDir = dir / "data";
  }
  // An empty script leaves scriptFile as it is, so the runner gets no script unless the test set
  // one earlier. Otherwise the text is written to run.script, replacing the previous one.
  int Run(const std::string& script) {
    if (!script.empty()) options.scriptFile = dir.Write("run.script", script);
    return HeadlessRunner::Run(options, kTestSceneIndex);
  }
  // Indexes the dump's objects by path. The map points into the dump, so the dump has to outlive
  // it. With two objects at one path the later wins, and operator[] on an absent path yields a
  // null pointer, so check count() first where a path may be absent.
  static std::map<std::string, const Json*> ByPath(const Json& dump) {
    std::map<std::string, const Json*> out;
    for (const Json& o : dump["objects"]) out[o["path"].get<std::string>()] = &o;
    return out;
  }

  LogCapture quiet;
  TempDirectory dir;
  RunOptions options;
};

TEST_F(HeadlessRunnerTest, ScriptedRunDumpShowsTheState) {
  options.dumpFile = dir / "end.json";
  const int status = Run(
      "wait 0.25\n"
      "click HUD/Button\n"
      "click Button            # a bare name finds it too\n"
      "key Space\n"
      "pref set Coins int 45000\n"
      "pref set Name string Rot Raider\n"
      "warp Crate 1 2 3\n"
      "expect-log Test button clicked 2\n"
      "dump " + (dir / "mid.json").string() + "\n"
      "drag 100 130 500 130 0.25   # the slider, from near its left end to 440 of its 600 pixels\n"
      "key W down\n"
      "wait 0.5\n"
      "key W up\n");
  ASSERT_EQ(status, kExitOk);

  const Json dump = ReadDump(options.dumpFile);
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["scene"].get<std::string>(), kTestSceneName);
  // 15 frames of waiting, two frames for each click and for the key press; then the drag's
  // press, 15 frames of moving and its release, and 30 frames with W held.
  EXPECT_EQ(dump["frameCount"].get<double>(), 21 + 17 + 30);
  EXPECT_NEAR(dump["time"].get<double>(), 68.0 / 60.0, 1e-4);
  EXPECT_EQ(dump["prefs"]["Coins"].get<double>(), 45000);
  EXPECT_EQ(dump["prefs"]["Name"].get<std::string>(), "Rot Raider");
  bool logged = false;
  for (const Json& line : dump["log"]) logged |= line["message"].get<std::string>() == "Test button clicked 2";
  EXPECT_TRUE(logged);

  auto objects = ByPath(dump);
  ASSERT_TRUE(objects.count("HUD/Button"));
  const Json& button = *objects["HUD/Button"];
  EXPECT_TRUE(button["active"].get<bool>());
  const Json& counter = button["components"]["TestClickCounter"];
  EXPECT_EQ(counter["clicks"].get<double>(), 2);  // one tap, one click
  EXPECT_EQ(counter["label"].get<std::string>(), "HUD/Button/Label");  // a reference is its target's path
  EXPECT_TRUE(counter.contains("target"));
  EXPECT_TRUE(counter["target"].is_null());  // an empty one is null
  // The drag ends at x 500 and the slider's left end lies at 60, so 440 of 600 pixels give about
  // 0.7333.
  EXPECT_NEAR((*objects["HUD/Volume"])["components"]["Slider"]["value"].get<double>(), 440.0 / 600.0, 1e-5);
  EXPECT_EQ((*objects["HUD/Volume"])["components"]["Slider"]["direction"].get<std::string>(), "LeftToRight");
  // Half a second is 30 frames at 1/60 s; pressing and releasing W cost no frames of their own.
  EXPECT_EQ((*objects["HUD"])["components"]["TestKeyListener"]["framesWHeld"].get<double>(), 30);
  EXPECT_TRUE(button["components"].contains("Button"));
  EXPECT_TRUE(button["components"].contains("RectTransform"));
  EXPECT_EQ((*objects["HUD"])["components"]["TestKeyListener"]["spacePresses"].get<double>(), 1);
  const Json& crate = (*objects["Crate"])["position"];
  EXPECT_EQ(crate[0].get<double>(), 1);
  EXPECT_EQ(crate[1].get<double>(), 2);
  EXPECT_EQ(crate[2].get<double>(), 3);
  ASSERT_TRUE(objects.count("Characters/Walker1"));
  const Json& walker = (*objects["Characters/Walker1"])["components"];
  EXPECT_TRUE(walker.contains("CharacterRig") && walker.contains("Animator") && walker.contains("TestWalker"));
  EXPECT_GT(walker["TestWalker"]["angle"].get<double>(), 0);
  EXPECT_EQ(walker["TestWalker"]["gait"].get<std::string>(), "Walk");
  EXPECT_EQ(walker["TestWalker"]["route"]["centre"][2].get<double>(), 4);
  EXPECT_EQ((*objects["Characters/Walker1"])["rotation"].size(), 3u);

  // The dump taken mid-script saw the state of that moment.
  const Json mid = ReadDump(dir / "mid.json");
  // 15 + 2 + 2 + 2 = 21 frames: the pref, warp, expect-log and dump lines take none.
  EXPECT_EQ(mid["frameCount"].get<double>(), 21);
  EXPECT_EQ((*ByPath(mid)["Crate"])["position"][0].get<double>(), 1);
}

// The two files are compared byte for byte, so a value in the dump that varied between runs would
// fail here.
TEST_F(HeadlessRunnerTest, SameSeedAndScriptGiveTheSameDump) {
  const std::string script = "wait 0.5\nclick Button\nwait 0.5\n";
  options.dumpFile = dir / "a.json";
  ASSERT_EQ(Run(script), kExitOk);
  options.dumpFile = dir / "b.json";
  // A second data directory, so that preferences saved by the first run cannot show up in the
  // second dump.
  options.dataDir = dir / "data2";
  Debug::ClearHistory();  // as a fresh process would start
  ASSERT_EQ(Run(script), kExitOk);
  EXPECT_EQ(TempDirectory::Read(dir / "a.json"), TempDirectory::Read(dir / "b.json"));
}

TEST_F(HeadlessRunnerTest, ExitStatusTellsHowTheRunEnded) {
  struct Case {
    const char* what;
    std::string script;
    // Empty for cases that need only a script; calling an empty std::function would throw, hence
    // the check in the loop.
    std::function<void(RunOptions&)> tweak;
    int status;
  };
  // Naming an object that does not exist is bad input, while clicking one that exists but cannot
  // be clicked is a failed run. With a length of 5 frames, "wait 1" needs 60 and is cut off, which
  // also counts as failed. The big script is 2 MiB of '#', a comment if it were read, so only its
  // size can get it refused.
  const Case cases[] = {
      {"script ran to its end", "wait 0.1\n", {}, kExitOk},
      {"no script: runs its length", "", [](RunOptions& o) { o.frames = 3; }, kExitOk},
      {"expectation failed", "expect-log no such line\n", {}, kExitFailed},
      {"click on a missing widget: a bad line", "click HUD/Nothing\n", {}, kExitBadInput},
      {"click on something that is no widget", "click Crate\n", {}, kExitFailed},
      {"click on a button that is not interactable", "click LockedButton\n", {}, kExitFailed},
      {"click on a hidden button", "click HUD/HiddenButton\n", {}, kExitFailed},
      {"warp of a missing object: a bad line", "warp Nobody 0 0 0\n", {}, kExitBadInput},
      {"run length ends first", "wait 1\n", [](RunOptions& o) { o.frames = 5; }, kExitFailed},
      {"bad script line", "wait 1\nfly away\n", {}, kExitBadInput},
      {"missing script file", "", [](RunOptions& o) { o.scriptFile = "/nonexistent/run.script"; }, kExitBadInput},
      {"dump path cannot be written", "wait 0.1\n",
       [](RunOptions& o) { o.dumpFile = "/nonexistent/dir/dump.json"; }, kExitBadInput},
      {"script dump cannot be written", "dump /nonexistent/dir/dump.json\n", {}, kExitBadInput},
      {"bad ad settings", "wait 0.1\n", [](RunOptions& o) { o.ads = "fill=lots"; }, kExitBadInput},
      {"a length past what the runner counts", "", [](RunOptions& o) { o.seconds = 1e300; }, kExitBadInput},
      {"a length just past it at a short frame", "",
       [](RunOptions& o) { o.seconds = 1e15; o.dt = 1e-3f; }, kExitBadInput},
      {"a script that is a directory", "", [this](RunOptions& o) { o.scriptFile = dir.path().string(); }, kExitBadInput},
      {"a script that never ends", "", [](RunOptions& o) { o.scriptFile = "/dev/zero"; }, kExitBadInput},
      {"a script past the size a script may have", "",
       [this](RunOptions& o) { o.scriptFile = dir.Write("big.script", std::string(2 << 20, '#')); }, kExitBadInput},
      {"a script that starts with a byte-order mark", "\xEF\xBB\xBFwait 0.1\n", {}, kExitOk},
  };
  for (const Case& c : cases) {
    // Start from defaults so that one case's frame limit or output path does not reach the next;
    // headless and dataDir then have to be set again.
    options = {};
    options.headless = true;
    options.dataDir = dir / "data";
    if (c.tweak) c.tweak(options);
    // Runs after the tweak and overwrites scriptFile, so a case that sets its own script path
    // keeps its text empty.
    if (!c.script.empty()) options.scriptFile = dir.Write("run.script", c.script);
    EXPECT_EQ(HeadlessRunner::Run(options, kTestSceneIndex), c.status) << c.what;
  }
}

// --stats adds the frames' allocations to the summary line once the warm-up is over.
TEST_F(HeadlessRunnerTest, StatsPutAllocationsPerFrameOnTheSummaryLine) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "capturing stdout swaps file descriptor 1, which node's file system under WebAssembly does not allow";
#endif
  struct Case {
    std::int64_t frames;
    bool stats;
    const char* expected;  // in the summary; null: no allocation figures at all
  };
  // 90 frames go past the warm-up and yield figures; a run of exactly kWarmupFrames has no frame
  // left to measure, so it prints n/a; without stats the summary does not mention allocations.
  const Case cases[] = {{90, true, " bytes), GL driver "},
                        {AllocationTally::kWarmupFrames, true, ", allocations per frame n/a"},
                        {90, false, nullptr}};
  for (const Case& c : cases) {
    options.frames = c.frames;
    options.stats = c.stats;
    testing::internal::CaptureStdout();
    ASSERT_EQ(Run(""), kExitOk);
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.expected) {
      EXPECT_NE(out.find(", allocations per frame "), std::string::npos) << out;
      EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    } else {
      EXPECT_EQ(out.find("allocations"), std::string::npos) << out;
    }
  }
}

// A dump or picture written over the saved progress (or a file SQLite keeps beside it) would
// destroy it at the next start: such a run is refused before it starts and the store is kept.
TEST_F(HeadlessRunnerTest, OutputOntoTheSavedProgressIsRefused) {
  const std::filesystem::path data = dir.path() / "data";
  {
    // Scoped so that the store is closed before a run opens the same file.
    PreferenceStore store(data / PlayerPrefs::FileName);
    store.SetInt("Coins", 5000000);
    ASSERT_TRUE(store.Save());
  }
  struct Case {
    const char* what;
    std::function<void(RunOptions&)> tweak;
    std::string script;
  };
  // The name is spelled out, so it must match PlayerPrefs::FileName, under which the progress was
  // saved above.
  const std::string store = (data / "prefs.db").string();
  // SQLite's write-ahead log, shared memory and rollback journal sit beside the database as -wal,
  // -shm and -journal. The path with a "." inside shows that comparing raw strings would not do.
  const Case cases[] = {
      {"--dump onto the store", [&](RunOptions& o) { o.dumpFile = store; }, "wait 0.1\n"},
      {"--screenshot onto its log", [&](RunOptions& o) { o.screenshotFile = store + "-wal"; }, "wait 0.1\n"},
      {"--dump through another spelling", [&](RunOptions& o) { o.dumpFile = (data / "." / "prefs.db-shm").string(); },
       "wait 0.1\n"},
      {"a script's dump", {}, "wait 0.1\ndump " + store + "\n"},
      {"a script's screenshot", {}, "screenshot " + store + "-journal\n"},
  };
  for (const Case& c : cases) {
    options = {};
    options.headless = true;
    options.dataDir = data.string();
    if (c.tweak) c.tweak(options);
    options.scriptFile = dir.Write("run.script", c.script);
    EXPECT_EQ(HeadlessRunner::Run(options, kTestSceneIndex), kExitBadInput) << c.what;
    EXPECT_EQ(PreferenceStore(data / PlayerPrefs::FileName).GetInt("Coins"), 5000000) << c.what;
  }
  // A file beside the store is judged by its name: prefs.db.corrupt-2 counts as part of it,
  // dump.json does not.
  EXPECT_FALSE(IsStoreFile((data / "prefs.json").string(), data / "elsewhere"));
  EXPECT_TRUE(IsStoreFile((data / "prefs.db.corrupt-2").string(), data));
  EXPECT_FALSE(IsStoreFile((data / "dump.json").string(), data));
}

// SIGTERM or SIGINT ends a headless run at the end of its frame the way its length would (the
// store's last save, the dump, the summary, the temporary data directory removed); the status
// says it was stopped. A temporary directory left by a run that died is
// swept by the next run.
TEST_F(HeadlessRunnerTest, AStopSignalEndsTheRunCleanly) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "no signals between threads under WebAssembly";
#endif
  const TempDirectory tmp("rr-tmp");
  const char* oldTmp = getenv("TMPDIR");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string keptTmp = oldTmp ? oldTmp : "";
  setenv("TMPDIR", tmp.path().c_str(), 1);
  // A run that died without cleaning up: its process is gone.
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  // Reaping matters: until then the child is a zombie and its pid still exists.
  waitpid(dead, nullptr, 0);
  // The directory name carries the pid of its run, which is what tells a leftover from one in use;
  // the second directory below bears this live process's pid and has to survive.
  const std::filesystem::path left = tmp / ("rotraid-run-" + std::to_string(dead) + "-AbCdEf");
  std::filesystem::create_directories(left / "inner");
  const std::filesystem::path alive = tmp / ("rotraid-run-" + std::to_string(getpid()) + "-GhIjKl");
  std::filesystem::create_directories(alive);

  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    // dataDir stays unset here, so the run makes its temporary data directory under the TMPDIR set
    // above.
    options = {};
    options.headless = true;
    options.seconds = 36000;  // far longer than the test waits
    options.dumpFile = dir / "stopped.json";
    // Without this the SIGINT pass could read the dump of the SIGTERM pass.
    std::filesystem::remove(options.dumpFile);
    // The script is done at once; the 36000 s length keeps the run going until the signal.
    options.scriptFile = dir.Write("run.script", "pref set Marker int 7\n");
    std::thread stopper([signal] {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      // Must arrive after the runner has installed its handling, since the default action would
      // kill the whole test process; hence the half-second delay.
      kill(getpid(), signal);
    });
    testing::internal::CaptureStdout();
    const int status = HeadlessRunner::Run(options, kTestSceneIndex);
    const std::string out = testing::internal::GetCapturedStdout();
    stopper.join();
    EXPECT_EQ(status, kExitStopped);
    EXPECT_NE(out.find("frames "), std::string::npos) << out;
    const Json dump = ReadDump(options.dumpFile);
    ASSERT_TRUE(dump.is_object());
    EXPECT_GT(dump["frameCount"].get<double>(), 0);
    EXPECT_EQ(dump["prefs"]["Marker"], 7);
  }
  std::vector<std::string> runs;
  for (const auto& e : std::filesystem::directory_iterator(tmp.path())) runs.push_back(e.path().filename().string());
  EXPECT_EQ(runs, std::vector<std::string>{alive.filename().string()}) << "the stopped runs' and the dead run's directories go";
  // The environment outlives the test, so TMPDIR goes back to its old value, or to unset if there
  // was none.
  if (oldTmp) setenv("TMPDIR", keptTmp.c_str(), 1);
  else unsetenv("TMPDIR");
}

}  // namespace
}  // namespace rr
