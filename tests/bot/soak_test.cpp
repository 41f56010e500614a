// The soak: the bot plays every scene of the game for an hour of game time, as three seeds of
// twenty minutes at thirty frames a second, and no invariant may break. A failure names the
// invariant and how to play it again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "bot/soak_bot.h"
#include "engine/core/debug.h"
#include "runtime/headless_runner.h"
#include "runtime/runner_bot.h"
#include "scenes/scene_registry.h"
#include "tests/support/temp_directory.h"

namespace rr {
namespace {

struct SoakCase {
  const char* scene;
  std::uint32_t seed;
};

void PrintTo(const SoakCase& c, std::ostream* out) { *out << c.scene << " seed " << c.seed; }

class SoakTest : public ::testing::TestWithParam<SoakCase> {};

constexpr double kSeconds = 1200;
constexpr float kDt = 1.0f / 30.0f;

TEST_P(SoakTest, TwentyMinutesOfPlayKeepEveryInvariant) {
  const SoakCase& c = GetParam();
  RegisterScenes();
  SetRunnerBotFactory([](ScriptHost& host, std::uint32_t seed) -> std::unique_ptr<RunnerBot> {
    return std::make_unique<bot::SoakBot>(host, seed);
  });
  const test::TempDirectory dir("rr-soak");
  RunOptions o;
  o.headless = true;
  o.bot = c.seed;
  o.seconds = kSeconds;
  o.dt = kDt;
  o.dataDir = (dir / "data").string();
  LogCapture quiet;
  EXPECT_EQ(HeadlessRunner::Run(o, FindScene(c.scene)), kExitOk)
      << "play it again: rotraid --bot " << c.seed << " --scene " << c.scene << " --seconds " << kSeconds
      << " --dt 0.0333333 (RR_BOT_TRACE=1 lists what the bot did)";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SoakTest,
                         ::testing::Values(SoakCase{"Splash", 1}, SoakCase{"Splash", 2}, SoakCase{"Splash", 3},
                                           SoakCase{"MainMenu", 1}, SoakCase{"MainMenu", 2}, SoakCase{"MainMenu", 3},
                                           SoakCase{"CollectRots", 1}, SoakCase{"CollectRots", 2},
                                           SoakCase{"CollectRots", 3}, SoakCase{"Checkpoint", 1},
                                           SoakCase{"Checkpoint", 2}, SoakCase{"Checkpoint", 3}),
                         [](const ::testing::TestParamInfo<SoakCase>& info) {
                           return std::string(info.param.scene) + "_seed" + std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace rr
