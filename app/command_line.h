#pragma once
// rotraid's command line. Options are stable: tests and tools use them.
#include <optional>
#include <string>

#include "runtime/run_options.h"

namespace rr {

struct CommandLine {
  RunOptions options;
  bool help = false;
};

// Empty (with *error naming the option) for an unknown option, a missing or bad value.
std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string* error);
const char* UsageText();

}  // namespace rr
