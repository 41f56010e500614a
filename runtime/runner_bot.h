#pragma once
// A player the headless runner lets play in place of a script (--bot SEED): before each frame
// it sets up that frame's input through the host, after it it may stop the run. The runner
// knows no game; the app hands in what makes the bot (SetRunnerBotFactory).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/script_host.h"

namespace rr {

class RunnerBot {
 public:
  virtual ~RunnerBot() = default;
  // Input for the frame about to run, dt seconds long.
  virtual void BeforeFrame(float dt) = 0;
  // After the frame: empty to play on, else why the run stops (exit 1).
  virtual std::string AfterFrame() = 0;
  // What the bot did, for the line after the summary.
  virtual std::string Summary() const = 0;
};

using RunnerBotFactory = std::function<std::unique_ptr<RunnerBot>(ScriptHost& host, std::uint32_t seed)>;
void SetRunnerBotFactory(RunnerBotFactory factory);
// Null when the build has no bot.
std::unique_ptr<RunnerBot> MakeRunnerBot(ScriptHost& host, std::uint32_t seed);

}  // namespace rr
