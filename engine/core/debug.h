#pragma once
// The debug log: info, warnings and errors with an optional context object. Lines go to the
// sinks (stderr by default) and into a bounded history that dumps and tests read.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
  std::string context;  // name of the context object, empty when none
};

class Debug {
 public:
  static void Log(std::string_view message, const Object* context = nullptr);
  static void LogWarning(std::string_view message, const Object* context = nullptr);
  static void LogError(std::string_view message, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

  // Lines kept for dumps, oldest first; at most HistoryLimit are kept.
  static constexpr std::size_t HistoryLimit = 4096;
  static const std::vector<LogEntry>& History();
  // Counts every line ever written, including those that fell out of the history.
  static std::size_t LineCount();
  static bool AnyLineContains(std::string_view text);
  static void ClearHistory();

  // Writing to stderr can be turned off (tests, quiet runs).
  static void SetStderrEnabled(bool enabled);
  static bool StderrEnabled();
};

// Records every line written while it lives and silences stderr for that time. Nests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  std::size_t Count(LogLevel level) const;
  // Lines that contain text.
  std::size_t CountContaining(std::string_view text) const;
  bool Contains(std::string_view text) const { return CountContaining(text) > 0; }
  void Clear() { entries_.clear(); }

 private:
  friend class Debug;
  std::vector<LogEntry> entries_;
  bool previousStderr_;
};

const char* ToString(LogLevel level);

}  // namespace rr
