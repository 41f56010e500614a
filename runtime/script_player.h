#pragma once
// Plays a parsed script against a host, one frame at a time. Call Advance before every Tick
// with that frame's time: it runs commands that take no time (dump, pref set, warp, ...) at
// once and sets up the input for the frame about to run. Waits and drags count the frames'
// time, so they hold in a window whose frame times vary too. A tap, click or key press holds for one frame and lets go on
// the next; a drag presses, moves across its seconds and lets go.
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/script.h"
#include "runtime/script_host.h"

namespace rr {

class ScriptPlayer {
 public:
  enum class Status { Running, Finished, Failed, Error };

  ScriptPlayer(Script script, ScriptHost& host) : script_(std::move(script)), host_(host) {}

  // Finished once the last command is done; the run may still go on.
  Status Advance(float frameSeconds);
  Status status() const { return status_; }
  // "script.txt:7: expect-log: no log line contains "..."" once Failed or Error.
  const std::string& message() const { return message_; }
  // The line of the command being played (0 when none).
  int currentLine() const;

 private:
  enum class Phase { Start, Move, Release, Waiting };
  bool RunCommand(const ScriptCommand& c, float dt);  // true: this frame is taken
  bool Continue(float dt);  // true: this frame is taken
  void Finish(CommandResult r);
  void Next();

  Script script_;
  ScriptHost& host_;
  std::size_t index_ = 0;
  Phase phase_ = Phase::Start;
  double remaining_ = 0;  // seconds of frames still to pass (wait, drag)
  double duration_ = 0;
  Vector2 from_{0.0f}, to_{0.0f};
  std::string key_;
  Status status_ = Status::Running;
  std::string message_;
};

// The most frames a run counts: 2^53, where a double still holds every whole number.
inline constexpr std::int64_t kMaxRunFrames = std::int64_t{1} << 53;
// Frames a wait of seconds takes at a frame time of dt (a wait of 0 takes none); empty when
// that is more than kMaxRunFrames.
std::optional<std::int64_t> FramesFor(double seconds, float dt);

}  // namespace rr
