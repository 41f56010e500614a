/*
 * Holds one process-wide bot factory in a function-local static, so it can be set even during
 * another file's static initialisation.
 */
#include "runtime/runner_bot.h"

namespace rr {
namespace {
RunnerBotFactory& Factory() {
  static RunnerBotFactory factory;
  return factory;
}
}  // namespace

void SetRunnerBotFactory(RunnerBotFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<RunnerBot> MakeRunnerBot(ScriptHost& host, std::uint32_t seed) {
  return Factory() ? Factory()(host, seed) : nullptr;
}

}  // namespace rr
