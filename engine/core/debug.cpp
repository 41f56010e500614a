/*
 * Sends each log line to stderr when enabled, to the live captures and to a bounded history, all
 * kept in one process-wide state. Write does this fan-out; history grows up to HistoryLimit, then
 * turns into a ring whose oldest line sits at head. A LogCapture registers itself for its lifetime
 * and silences stderr meanwhile.
 */
#include "engine/core/debug.h"

#include <cstdio>

#include "engine/core/object.h"

namespace rr {
namespace {

struct LogState {
  std::vector<LogEntry> history;
  std::size_t head = 0;  // next slot to overwrite once history is full
  // Overwriting or clearing history does not lower this.
  std::size_t total = 0;
  bool stderrEnabled = true;
  std::vector<LogCapture*> captures;
  mutable std::vector<LogEntry> ordered;
};

LogState& State() {
  static LogState s;
  return s;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Debug::Log(std::string_view m, const Object* c) { Write(LogLevel::Info, m, c); }
void Debug::LogWarning(std::string_view m, const Object* c) { Write(LogLevel::Warning, m, c); }
void Debug::LogError(std::string_view m, const Object* c) { Write(LogLevel::Error, m, c); }

void Debug::Write(LogLevel level, std::string_view message, const Object* context) {
  LogState& s = State();
  LogEntry entry{level, std::string(message), context ? context->ObjectName() : std::string()};
  if (s.stderrEnabled) {
    const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    if (entry.context.empty())
      std::fprintf(stderr, "%s%s\n", tag, entry.message.c_str());
    else
      std::fprintf(stderr, "%s%s (%s)\n", tag, entry.message.c_str(), entry.context.c_str());
  }
  // Captures take copies, so this must come before the entry is moved into history.
  for (LogCapture* capture : s.captures) capture->entries_.push_back(entry);
  ++s.total;
  if (s.history.size() < HistoryLimit) {
    s.history.push_back(std::move(entry));
  } else {
    // With a limit of 3, lines a, b, c, d leave d, b, c and head 1, the oldest line.
    s.history[s.head] = std::move(entry);
    s.head = (s.head + 1) % HistoryLimit;
  }
}

// Oldest first. At head 0 the storage is already in order; otherwise the two parts are joined in
// ordered, so d, b, c with head 1 becomes b, c, d.
const std::vector<LogEntry>& Debug::History() {
  LogState& s = State();
  if (s.head == 0) return s.history;
  s.ordered.assign(s.history.begin() + static_cast<std::ptrdiff_t>(s.head), s.history.end());
  s.ordered.insert(s.ordered.end(), s.history.begin(), s.history.begin() + static_cast<std::ptrdiff_t>(s.head));
  return s.ordered;
}

std::size_t Debug::LineCount() { return State().total; }

bool Debug::AnyLineContains(std::string_view text) {
  for (const LogEntry& e : State().history)
    if (e.message.find(text) != std::string::npos) return true;
  return false;
}

void Debug::ClearHistory() {
  LogState& s = State();
  s.history.clear();
  // Appending restarts at index 0, and a stale head could point past the end of the shorter vector
  // in History.
  s.head = 0;
}

void Debug::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }
bool Debug::StderrEnabled() { return State().stderrEnabled; }

// Each capture saves the setting it found: a nested one saves false, so stderr stays off until the
// outer one ends.
LogCapture::LogCapture() : previousStderr_(Debug::StderrEnabled()) {
  State().captures.push_back(this);
  Debug::SetStderrEnabled(false);
}

LogCapture::~LogCapture() {
  auto& caps = State().captures;
  std::erase(caps, this);
  Debug::SetStderrEnabled(previousStderr_);
}

std::size_t LogCapture::Count(LogLevel level) const {
  std::size_t n = 0;
  for (const LogEntry& e : entries_) n += e.level == level;
  return n;
}

std::size_t LogCapture::CountContaining(std::string_view text) const {
  std::size_t n = 0;
  for (const LogEntry& e : entries_) n += e.message.find(text) != std::string::npos;
  return n;
}

}  // namespace rr
