#pragma once
// Runner scripts: one command a line, "#" starts a comment (quote text that holds one), and
// arguments with spaces go in double quotes. ParseScript checks every line up front, so a bad
// line stops the run before it starts, naming the line.
//
//   wait S                     let S seconds of frames pass
//   axis NAME VALUE            set a virtual input axis
//   click PATH                 tap the widget at PATH (only if shown and interactable)
//   tap X Y                    a one-finger tap at screen pixels
//   drag X1 Y1 X2 Y2 S         press, move over S seconds, release
//   key NAME [down|up]         press and release over one frame, or hold / let go (SDL names)
//   ad watch|close|fail        answer the full-screen ad being shown
//   network on|off             internet reachability
//   dump FILE                  write the state dump now
//   screenshot FILE            draw and write a PNG now
//   warp PATH X Y Z            move an object (an agent is warped)
//   pref set KEY int|float|string VALUE
//   expect-log TEXT            fail unless a log line contains TEXT
//   clock set TIME             set the wall clock (UTC, 2026-12-25T23:59:00Z)
//   clock advance SECONDS      move the wall clock on
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rr {

namespace script {
struct Wait { float seconds; };
struct Axis { std::string name; float value; };
struct Click { std::string path; };
struct Tap { float x, y; };
struct Drag { float x1, y1, x2, y2, seconds; };
struct Key {
  enum class Action { Press, Down, Up };
  std::string name;  // SDL's canonical key name ("Space", "E", "Escape")
  Action action;
};
struct Ad {
  enum class Answer { Watch, Close, Fail };
  Answer answer;
};
struct Network { bool on; };
struct Dump { std::string file; };
struct Screenshot { std::string file; };
struct Warp { std::string path; float x, y, z; };
struct PrefSet {
  enum class Type { Int, Float, String };
  std::string key;
  Type type;
  std::string text;  // the value as written
  int intValue = 0;
  float floatValue = 0;
};
struct ExpectLog { std::string text; };
struct Clock {
  bool set;                 // set to utc, or advance by seconds
  std::int64_t utc = 0;
  double seconds = 0;
};
}  // namespace script

using ScriptCommandData = std::variant<script::Wait, script::Axis, script::Click, script::Tap, script::Drag,
                                       script::Key, script::Ad, script::Network, script::Dump,
                                       script::Screenshot, script::Warp, script::PrefSet, script::ExpectLog,
                                       script::Clock>;

struct ScriptCommand {
  int line = 0;  // 1-based line in the script file
  ScriptCommandData data;
};

struct Script {
  std::string source;  // file name, for messages
  std::vector<ScriptCommand> commands;
};

struct ScriptError {
  int line = 0;  // 0 when the file itself could not be read
  std::string message;
  // "script.txt:3: wait takes one number of seconds"
  std::string ToString(std::string_view source) const;
};

// A UTF-8 byte-order mark before the first line is skipped.
std::optional<Script> ParseScript(std::string_view text, ScriptError* error, std::string source = "script");
// Reads a regular file of at most kMaxScriptBytes.
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;
std::optional<Script> LoadScript(const std::string& path, ScriptError* error);

// A key name SDL knows and the game has a code for, in its canonical spelling (KeyName);
// empty otherwise.
std::string CanonicalKeyName(std::string_view name);

}  // namespace rr
