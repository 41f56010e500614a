#pragma once
// Plays a scene without a window at any speed: a fixed frame time, an optional script, dumps
// and screenshots, drawing offscreen only when asked (--render, or for a screenshot). Ends
// with the summary line on stdout and returns the exit status.
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/run_options.h"
#include "runtime/script.h"

namespace rr {

class HeadlessRunner {
 public:
  // firstSceneIndex: a registered build index.
  static int Run(const RunOptions& options, int firstSceneIndex);
};

// Checks that a file can be made at path (its directory exists and is writable) before a long
// run finds out at its end. False with *error when not.
bool CanWriteFile(const std::string& path, std::string* error);

// True when path names the preference store in dataDirectory or a file beside it that shares
// its name (SQLite's -wal and -shm, moved-aside copies).
bool IsStoreFile(const std::string& path, const std::filesystem::path& dataDirectory);

// What every run checks before it starts: the script parses (into *script, when one is given)
// and the dump and screenshot files can be written, and none of them (nor a script's dump or
// screenshot) is the preference store of --data-dir or of the default data directory, or a
// file beside it. False with *error naming the problem.
bool PrepareRunFiles(const RunOptions& options, std::optional<Script>* script, std::string* error);

}  // namespace rr
