#pragma once
// What one run of rotraid does, as the command line sets it (app/command_line.h parses it).
#include <cstdint>
#include <optional>
#include <string>

namespace rr {

struct RunOptions {
  bool headless = false;
  bool render = false;                     // draw offscreen even when headless
  std::string scene;                       // name or build index; empty for the first scene
  std::optional<double> seconds;           // run length in simulated seconds
  std::optional<std::int64_t> frames;      // or in frames
  std::optional<float> dt;                 // fixed frame time; headless default 1/60 s
  std::optional<std::uint32_t> seed;       // headless default 1, window default from the clock
  std::string dataDir;                     // headless default: a fresh temporary directory
  std::string scriptFile;
  std::string contentDir;                  // tuning files read from here in place of the built-in data/
  std::string dumpFile;                    // written when the run ends
  std::string screenshotFile;              // drawn and written when the run ends
  bool offline = false;
  std::string ads;                         // KEY=VALUE,... for the simulated ad network
  std::string deeplink;
  std::optional<std::int64_t> now;         // the wall clock at start, UTC seconds; the system's when empty
  bool stats = false;                      // allocations per frame in the summary line
  std::optional<std::uint32_t> bot;        // seeded random play with invariants (headless, no script)

  static constexpr int kDefaultWidth = 1480;
  static constexpr int kDefaultHeight = 720;
  static constexpr float kDefaultDt = 1.0f / 60.0f;
  static constexpr double kDefaultHeadlessSeconds = 10.0;
};

// Exit statuses of a run.
enum ExitStatus : int {
  kExitOk = 0,          // the script ran to its end (or the run its length)
  kExitFailed = 1,      // an expectation failed
  kExitBadInput = 2,    // bad option, script line, file, display or GL context
  kExitStopped = 3,     // SIGTERM or SIGINT ended it (saved, dumped and summed up first)
  kExitSanitizer = 70,  // a sanitizer found a fault (debug builds; app/sanitizer_options.cpp)
};

}  // namespace rr
