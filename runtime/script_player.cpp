/*
 * Plays a parsed script against a host, one frame per Advance call. Commands that need no time run
 * back to back within a frame, until one uses the frame up, fails or is the last. Waits, taps,
 * drags and key presses span frames: RunCommand starts them, and the phase and time left tell
 * Continue where to pick up on the next call. The first failure fixes the status and message, and
 * later calls just return that status.
 */
#include "runtime/script_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/wall_clock.h"
#include "runtime/object_path.h"

namespace rr {

std::optional<std::int64_t> FramesFor(double seconds, float dt) {
  // Written as negated comparisons so that NaN also ends here, as zero frames.
  if (!(seconds > 0) || !(dt > 0)) return 0;
  // A hair under a whole frame still counts as that frame, so "wait 1" at 1/60 s is 60 frames.
  const double frames = std::ceil(seconds / dt - 1e-6);
  // Checked before the cast, since converting a double too large for int64 is undefined; infinity
  // and NaN are refused here too.
  if (!(frames <= static_cast<double>(kMaxRunFrames))) return std::nullopt;
  return static_cast<std::int64_t>(frames);
}

int ScriptPlayer::currentLine() const {
  return index_ < script_.commands.size() ? script_.commands[index_].line : 0;
}

void ScriptPlayer::Next() {
  ++index_;
  phase_ = Phase::Start;
}

// Call it only with a failed result, as any kind but Failed becomes Error, and before index_
// moves, because the message takes its line from the current command.
void ScriptPlayer::Finish(CommandResult r) {
  status_ = r.kind == CommandResult::Kind::Failed ? Status::Failed : Status::Error;
  message_ = ScriptError{currentLine(), r.message}.ToString(script_.source);
}

ScriptPlayer::Status ScriptPlayer::Advance(float dt) {
  while (status_ == Status::Running) {
    if (index_ >= script_.commands.size()) {
      status_ = Status::Finished;
      break;
    }
    // True means this frame is spent. False goes round again, either to the next command in the
    // same frame or, after Finish, out through the loop's status test.
    const bool taken = phase_ == Phase::Start ? RunCommand(script_.commands[index_], dt) : Continue(dt);
    if (taken) break;
  }
  return status_;
}

bool ScriptPlayer::RunCommand(const ScriptCommand& c, float dt) {
  using namespace script;
  return std::visit([&](const auto& cmd) -> bool {
    using T = std::decay_t<decltype(cmd)>;
    if constexpr (std::is_same_v<T, Wait>) {
      remaining_ = cmd.seconds;
      phase_ = Phase::Waiting;
      // Counts the current frame at once, so "wait 0" takes none and "wait 1" at 0.5 s a frame
      // takes two, the next command running in the third.
      return Continue(dt);
    } else if constexpr (std::is_same_v<T, Axis>) {
      host_.SetAxis(cmd.name, cmd.value);
    } else if constexpr (std::is_same_v<T, Click>) {
      GameObject* g = FindObjectByPath(host_.world(), cmd.path);
      if (!g) {
        Finish(CommandResult::Error("click: no object '" + cmd.path + "'"));
        return false;
      }
      CommandResult r = host_.ClickPoint(*g, from_);
      if (!r.ok()) {
        Finish(CommandResult{r.kind, "click " + cmd.path + ": " + r.message});
        return false;
      }
      to_ = from_;
      host_.PointerDown(from_);
      phase_ = Phase::Release;
      return true;
    } else if constexpr (std::is_same_v<T, Tap>) {
      from_ = to_ = Vector2(cmd.x, cmd.y);
      host_.PointerDown(from_);
      phase_ = Phase::Release;
      return true;
    } else if constexpr (std::is_same_v<T, Drag>) {
      from_ = Vector2(cmd.x1, cmd.y1);
      to_ = Vector2(cmd.x2, cmd.y2);
      // The press has a frame of its own. A 1 s drag at 0.25 s a frame takes six: press, moves to
      // 25, 50, 75 and 100 percent, release.
      remaining_ = duration_ = cmd.seconds;
      host_.PointerDown(from_);
      phase_ = Phase::Move;
      return true;
    } else if constexpr (std::is_same_v<T, Key>) {
      if (cmd.action == Key::Action::Up) {
        host_.KeyUp(cmd.name);
      } else {
        host_.KeyDown(cmd.name);
        if (cmd.action == Key::Action::Press) {
          // Kept for the release a frame later; "key NAME down" skips this and leaves the key held
          // while the script goes on.
          key_ = cmd.name;
          phase_ = Phase::Release;
          return true;
        }
      }
    } else if constexpr (std::is_same_v<T, Ad>) {
      // The comma form returns false without reaching Next, so index_ stays on the failed command.
      if (!host_.AnswerAd(cmd.answer)) return Finish(CommandResult::Fail("ad: nothing shows full-screen ads here")), false;
    } else if constexpr (std::is_same_v<T, Network>) {
      host_.SetNetwork(cmd.on);
    } else if constexpr (std::is_same_v<T, Dump>) {
      CommandResult r = host_.Dump(cmd.file);
      if (!r.ok()) return Finish(r), false;
    } else if constexpr (std::is_same_v<T, Screenshot>) {
      CommandResult r = host_.Screenshot(cmd.file);
      if (!r.ok()) return Finish(r), false;
    } else if constexpr (std::is_same_v<T, Warp>) {
      GameObject* g = FindObjectByPath(host_.world(), cmd.path);
      if (!g) return Finish(CommandResult::Error("warp: no object '" + cmd.path + "'")), false;
      CommandResult r = host_.Warp(*g, Vector3(cmd.x, cmd.y, cmd.z));
      if (!r.ok()) return Finish(r), false;
    } else if constexpr (std::is_same_v<T, PrefSet>) {
      switch (cmd.type) {
        case PrefSet::Type::Int: PlayerPrefs::SetInt(cmd.key, cmd.intValue); break;
        case PrefSet::Type::Float: PlayerPrefs::SetFloat(cmd.key, cmd.floatValue); break;
        case PrefSet::Type::String: PlayerPrefs::SetString(cmd.key, cmd.text); break;
      }
      PlayerPrefs::Save();
    } else if constexpr (std::is_same_v<T, script::Clock>) {
      if (cmd.set)
        WallClock::Set(cmd.utc);
      else
        WallClock::Advance(cmd.seconds);
    } else if constexpr (std::is_same_v<T, ExpectLog>) {
      // Looks once, at this point of the script, so a line logged in a later frame needs a wait
      // before it.
      if (!Debug::AnyLineContains(cmd.text))
        return Finish(CommandResult::Fail("expect-log: no log line contains \"" + cmd.text + "\"")), false;
    }
    Next();
    return false;
  }, c.data);
}

bool ScriptPlayer::Continue(float dt) {
  const ScriptCommand& c = script_.commands[index_];
  // A wait is over once what is left is a sliver of a frame (float frame times never add up
  // to a whole second exactly).
  const double sliver = std::max(1e-6, 1e-3 * static_cast<double>(dt));
  switch (phase_) {
    case Phase::Waiting:
      if (remaining_ <= sliver) {
        Next();
        return false;
      }
      remaining_ -= dt;
      return true;
    case Phase::Move:
      if (remaining_ > sliver) {
        remaining_ -= dt;
        // duration_ cannot be zero here: remaining_ started equal to it and was still above the
        // sliver. Clamping what is left at zero makes a last, partial step land on to_.
        const float t = static_cast<float>(std::clamp(1.0 - std::max(0.0, remaining_) / duration_, 0.0, 1.0));
        host_.PointerMove(from_ + (to_ - from_) * t);
        return true;
      }
      host_.PointerUp(to_);
      Next();
      return true;
    case Phase::Release:
      // index_ still points at the command that pressed, so its type tells whether a key or the
      // pointer is let go.
      if (std::holds_alternative<script::Key>(c.data))
        host_.KeyUp(key_);
      else
        host_.PointerUp(to_);
      Next();
      return true;
    case Phase::Start:
      break;
  }
  Next();
  return false;
}

}  // namespace rr
