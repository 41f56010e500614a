/*
 * Sets the process up once through LLVMFuzzerInitialize, which libFuzzer calls before the first
 * input, then gives the targets a seed, a bot run and a way to report. Setup has to come first,
 * because PlayWithBot relies on the scenes and the bot factory it registers.
 */
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "bot/soak_bot.h"
#include "engine/core/debug.h"
#include "game/foundation/input_system_simulator.h"
#include "runtime/headless_runner.h"
#include "runtime/runner_bot.h"
#include "runtime/widget_actions.h"
#include "scenes/scene_registry.h"

namespace rr::fuzz {
namespace {

void Setup() {
  Debug::SetStderrEnabled(false);
  // The runner's summary line goes to stdout, once a run.
  if (const int null = open("/dev/null", O_WRONLY); null >= 0) {
    // Text already buffered has to leave before the descriptor is swapped, or it would end up in
    // /dev/null.
    std::fflush(stdout);
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  RegisterScenes();
  SetRunnerBotFactory([](ScriptHost& host, std::uint32_t seed) -> std::unique_ptr<RunnerBot> {
    return std::make_unique<bot::SoakBot>(host, seed);
  });
  SetVirtualAxisSetter([](std::string_view name, float value) { InputSystemSimulator::SetAxis(name, value); });
}

}  // namespace

void Fail(std::string_view what) {
  // The length is passed along because a string_view need not end in a NUL.
  std::fprintf(stderr, "\nfuzz finding: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

int PlayWithBot(const Play& play) {
  RunOptions o;
  o.headless = true;
  o.scene = play.scene;
  o.bot = play.seed;
  o.seconds = play.seconds;
  o.dt = play.dt;
  o.ads = play.ads;
  o.now = 1798761600;  // 2027-01-01, so daily rewards and the like replay alike
  return HeadlessRunner::Run(o, FindScene(play.scene));
}

std::uint32_t SeedOf(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  // Unsigned overflow wraps, so equal bytes give equal seeds everywhere; empty input gives the
  // starting value.
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

}  // namespace rr::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rr::fuzz::Setup();
  return 0;
}
