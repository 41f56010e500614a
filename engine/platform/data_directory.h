#pragma once
// Where the game keeps what it writes (preferences, saves): $XDG_DATA_HOME/rotraid, else
// $HOME/.local/share/rotraid, unless the runtime overrides it (--data-dir).
#include <filesystem>
#include <string>

namespace rr {

class DataDirectory {
 public:
  // The override if one is set, else Default(). Nothing is created on disk.
  static std::filesystem::path Get();
  // An empty path drops the override.
  static void Set(std::filesystem::path directory);
  // From the environment, read on every call. A relative $XDG_DATA_HOME is ignored, as the
  // XDG spec asks.
  static std::filesystem::path Default();

  // Creates Get() and its parents if missing. False when it cannot (error says why).
  static bool Create(std::string* error = nullptr);
  static bool Create(const std::filesystem::path& directory, std::string* error = nullptr);
};

}  // namespace rr
