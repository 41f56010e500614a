// A writer process is killed at random moments while it saves; every time, the file must
// hold one whole save: the last one acknowledged or the one in flight, never a mix.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/debug.h"
#include "engine/platform/preference_store.h"
#include "tests/support/temp_directory.h"

namespace rr {
namespace {

constexpr int Slots = 40;

std::string SlotKey(int i) { return "slot/" + std::to_string(i); }
std::string SlotText(int round, int i) {
  return std::string(120, static_cast<char>('a' + (round + i) % 26)) + std::to_string(round);
}

// Round r's whole state, so one look at the file tells which round it holds. Every tenth round
// starts from DeleteAll, odd rounds delete a key that even rounds set.
void WriteRound(PreferenceStore& store, int round) {
  if (round % 10 == 0) store.DeleteAll();
  store.SetInt("round", round);
  store.SetFloat("ratio", static_cast<float>(round) * 0.5f);
  for (int i = 0; i < Slots; ++i) {
    store.SetInt(SlotKey(i), round * 1000 + i);
    store.SetString(SlotKey(i) + "/text", SlotText(round, i));
  }
  if (round % 2)
    store.DeleteKey("even");
  else
    store.SetInt("even", round);
}

// Which round the store holds, or -1 (with a failure) when it holds a mix.
int RoundHeld(const PreferenceStore& store) {
  const int round = store.GetInt("round", 0);
  if (round == 0) {
    EXPECT_TRUE(store.Entries().empty());
    return 0;
  }
  bool whole = store.GetFloat("ratio") == static_cast<float>(round) * 0.5f &&
               store.HasKey("even") == (round % 2 == 0) &&
               store.Entries().size() == static_cast<std::size_t>(2 + 2 * Slots + (round % 2 == 0));
  for (int i = 0; i < Slots && whole; ++i)
    whole = store.GetInt(SlotKey(i)) == round * 1000 + i &&
            store.GetString(SlotKey(i) + "/text") == SlotText(round, i);
  EXPECT_TRUE(whole) << "the file mixes round " << round << " with another";
  return whole ? round : -1;
}

[[noreturn]] void RunWriter(const std::filesystem::path& file, int report) {
  PreferenceStore store(file);
  for (int round = store.GetInt("round", 0) + 1;; ++round) {
    WriteRound(store, round);
    if (!store.Save()) _exit(2);
    if (write(report, &round, sizeof round) != sizeof round) _exit(3);
    if (getppid() == 1) _exit(4);  // the test died; do not run on alone
  }
}

TEST(PreferenceStoreCrashTest, KilledWriterLeavesTheLastAcknowledgedSaveOrTheOneInFlight) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "needs fork() to kill a writer mid-save; WebAssembly has one process and no fork";
#endif
  test::TempDirectory dir;
  const std::filesystem::path file = dir / "prefs.db";
  std::mt19937 rng(20240613);
  std::uniform_int_distribution<int> killAfterUs(0, 20000);
  int held = 0;
  int roundsAcknowledged = 0;

  for (int trial = 0; trial < 80; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    int pipeFds[2];
    ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      RunWriter(file, pipeFds[1]);
    }
    close(pipeFds[1]);
    // Every other kill waits for the writer's first save, so however slow a loaded machine is
    // at starting processes, half the kills land while saves are under way; the others may
    // also land while the file is first created or opened.
    int acknowledged = held;
    if (trial % 2 == 1 && read(pipeFds[0], &acknowledged, sizeof acknowledged) == sizeof acknowledged)
      ++roundsAcknowledged;
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(rng)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

    for (int round; read(pipeFds[0], &round, sizeof round) == sizeof round;) {
      acknowledged = round;
      ++roundsAcknowledged;
    }
    close(pipeFds[0]);

    LogCapture capture;
    PreferenceStore store(file);
    EXPECT_TRUE(capture.Entries().empty()) << capture.Entries()[0].message;
    const int round = RoundHeld(store);
    ASSERT_GE(round, 0);
    EXPECT_TRUE(round == acknowledged || round == acknowledged + 1)
        << "holds round " << round << ", last acknowledged " << acknowledged;
    held = round;
  }
  EXPECT_GT(roundsAcknowledged, 20) << "the writer was hardly ever interrupted mid-run";
}

}  // namespace
}  // namespace rr
