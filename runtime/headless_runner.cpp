/*
 * Plays a scene frame by frame at a fixed frame time, without waiting for the clock. Run checks
 * the files and the run length first, then starts the session and loops: script, end conditions,
 * bot, input, world tick and, if asked, drawing. The final screenshot and dump are made while the
 * session is still alive; after that it is ended and the summary printed. Problems go to stderr,
 * so stdout carries just the result lines.
 */
#include "runtime/headless_runner.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/allocation_counter.h"
#include "engine/platform/application.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/input_system.h"
#include "runtime/ad_setup.h"
#include "runtime/frame_stats.h"
#include "runtime/game_session.h"
#include "runtime/input_mapper.h"
#include "runtime/offscreen_view.h"
#include "runtime/script_player.h"
#include "runtime/state_dump.h"
#include "runtime/runner_bot.h"
#include "runtime/runner_host.h"

namespace rr {

// Looks only at the file system's state and permissions; nothing is created or truncated, so an
// existing file survives a run that never gets to write it.
bool CanWriteFile(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path p(path);
  std::error_code ec;
  if (fs::is_directory(p, ec)) {
    if (error) *error = path + " is a directory";
    return false;
  }
  fs::path dir = p.parent_path();
  // A bare name such as "out.json" has no parent path and means the current directory.
  if (dir.empty()) dir = ".";
  if (!fs::is_directory(dir, ec)) {
    if (error) *error = "cannot write " + path + ": no directory " + dir.string();
    return false;
  }
  // The directory must be writable in either case; the file's own permission counts only when it
  // already exists.
  if (access(dir.c_str(), W_OK) != 0 || (fs::exists(p, ec) && access(p.c_str(), W_OK) != 0)) {
    if (error) *error = "cannot write " + path + ": permission denied";
    return false;
  }
  return true;
}

// Compares resolved paths, so "..", relative names and symbolic links lead to the same answer.
// weakly_canonical also accepts a file that does not exist yet. The name matches by prefix, which
// takes in files with a suffix added to the store's name. A path that cannot be resolved counts as
// not the store.
bool IsStoreFile(const std::string& path, const std::filesystem::path& dataDirectory) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path file = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) return false;
  const fs::path directory = fs::weakly_canonical(fs::absolute(dataDirectory, ec), ec);
  if (ec || file.parent_path() != directory) return false;
  return file.filename().string().starts_with(PlayerPrefs::FileName);
}

namespace {

// A dump or picture written over the preference store, or over a file SQLite keeps beside it,
// would wipe the saved progress at the next start.
bool ClearOfTheStore(const RunOptions& options, const std::string& path, std::string* error) {
  // The default directory is checked even when --data-dir names another, so a run on a separate
  // store cannot overwrite the usual one. The empty entry, for no --data-dir, is skipped below.
  const std::filesystem::path directories[] = {
      options.dataDir.empty() ? std::filesystem::path() : std::filesystem::path(options.dataDir),
      DataDirectory::Default()};
  for (const std::filesystem::path& directory : directories) {
    if (directory.empty() || !IsStoreFile(path, directory)) continue;
    if (error)
      *error = "refusing to write " + path + ": it is the saved progress in " + directory.string() +
               " (or a file kept beside it)";
    return false;
  }
  return true;
}

bool CanWriteOutput(const RunOptions& options, const std::string& path, std::string* error) {
  return ClearOfTheStore(options, path, error) && CanWriteFile(path, error);
}

}  // namespace

bool PrepareRunFiles(const RunOptions& options, std::optional<Script>* script, std::string* error) {
  if (!options.scriptFile.empty()) {
    ScriptError se;
    *script = LoadScript(options.scriptFile, &se);
    if (!*script) {
      if (error) *error = se.ToString(options.scriptFile);
      return false;
    }
    // Goes through the script's output files up front, so a bad one is reported with its script
    // line before a frame is played. They are compared with the store only; whether they can be
    // written is not checked here.
    for (const ScriptCommand& command : (*script)->commands) {
      const std::string* file = nullptr;
      if (const auto* dump = std::get_if<script::Dump>(&command.data)) file = &dump->file;
      if (const auto* shot = std::get_if<script::Screenshot>(&command.data)) file = &shot->file;
      if (file && !ClearOfTheStore(options, *file, error)) {
        if (error) *error = options.scriptFile + ":" + std::to_string(command.line) + ": " + *error;
        return false;
      }
    }
  }
  if (!options.dumpFile.empty() && !CanWriteOutput(options, options.dumpFile, error)) return false;
  if (!options.screenshotFile.empty() && !CanWriteOutput(options, options.screenshotFile, error))
    return false;
  return true;
}

namespace {

using Clock = std::chrono::steady_clock;

// SIGTERM and SIGINT end the run at the end of the frame they arrive in, the way its length
// would: the last save, the dump and the summary are not lost with it.
volatile std::sig_atomic_t stopSignal = 0;
// Only stores the number, since a signal handler may do very little; the frame loop polls it
// through StopSignals::received.
extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

// Installs the handlers for its lifetime and puts the previous ones back afterwards. The
// constructor clears the flag first, so a signal from an earlier run in the same process does not
// stop this one.
class StopSignals {
 public:
  StopSignals() {
    stopSignal = 0;
#ifndef __EMSCRIPTEN__
    struct sigaction on {};
    on.sa_handler = OnStopSignal;
    sigemptyset(&on.sa_mask);
    sigaction(SIGTERM, &on, &term_);
    sigaction(SIGINT, &on, &int_);
#endif
  }
  ~StopSignals() {
#ifndef __EMSCRIPTEN__
    sigaction(SIGTERM, &term_, nullptr);
    sigaction(SIGINT, &int_, nullptr);
#endif
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  int received() const { return stopSignal; }

 private:
#ifndef __EMSCRIPTEN__
  struct sigaction term_ {}, int_ {};
#endif
};

double MillisecondsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

// Bad settings and failed output return kExitBadInput through fail. Those early returns skip the
// End call below and leave ending the session to its destructor.
int HeadlessRunner::Run(const RunOptions& given, int firstSceneIndex) {
  const auto startTime = Clock::now();
  RunOptions options = given;
  // A bot's seed seeds the game too unless --seed says otherwise, so each seed is its own game.
  if (options.bot && !options.seed) options.seed = options.bot;
  std::string error;
  auto fail = [&](const std::string& message) {
    std::fprintf(stderr, "rotraid: %s\n", message.c_str());
    return static_cast<int>(kExitBadInput);
  };
  const float dt = options.dt.value_or(RunOptions::kDefaultDt);
  std::optional<Script> script;
  if (!PrepareRunFiles(options, &script, &error)) return fail(error);
  // No value means no frame limit. --frames wins over --seconds, and a plain run gets the default
  // length. A script without either runs until it finishes; a bot without either is refused
  // further down, as nothing would end it.
  std::optional<std::int64_t> limit;
  if (options.frames) {
    limit = *options.frames;
  } else if (options.seconds || (!script && !options.bot)) {
    limit = FramesFor(options.seconds.value_or(RunOptions::kDefaultHeadlessSeconds), dt);
    if (!limit)
      return fail("--seconds " + std::to_string(*options.seconds) + " at a frame time of " + std::to_string(dt) +
                  " s is more than the " + std::to_string(kMaxRunFrames) + " frames a run can count");
  }

  // Declared before the session so that it is destroyed after it: the handlers are still in place
  // while the session closes on any return path.
  const StopSignals signals;
  GameSession session;
  if (!session.Start(options, firstSceneIndex, RunOptions::kDefaultWidth, RunOptions::kDefaultHeight, &error))
    return fail(error);
  InputMapper input(InputSystem::Current());
  // Window and drawable have the same size here, so the mapper's scale is 1.
  input.SetWindowGeometry(RunOptions::kDefaultWidth, RunOptions::kDefaultHeight, RunOptions::kDefaultWidth,
                          RunOptions::kDefaultHeight);
  RunnerHost host(session, input);
  // The offscreen view is made on first need: --render, --screenshot or a script's screenshot.
  std::unique_ptr<OffscreenView> view;
  // Keeps the view once it is made. After a failure it stays null, so a later call tries again.
  auto ensureView = [&](std::string* why) {
    if (!view) view = OffscreenView::Create(RunOptions::kDefaultWidth, RunOptions::kDefaultHeight, why);
    return view != nullptr;
  };
  host.screenshot = [&](const std::string& file) {
    std::string why;
    if (!ensureView(&why) || !view->Draw(session.world(), &why) || !view->WritePng(file, &why))
      return CommandResult::Error(why);
    return CommandResult::Ok();
  };
  const bool draw = options.render;
  // Made before the first frame when the options already need it, so a machine that cannot draw
  // fails at once and not after a long run.
  if ((draw || !options.screenshotFile.empty()) && !ensureView(&error)) return fail(error);


  std::optional<ScriptPlayer> player;
  if (script) player.emplace(std::move(*script), host);
  std::unique_ptr<RunnerBot> bot;
  if (options.bot) {
    if (!limit) return fail("--bot needs --seconds or --frames: it plays until told to stop");
    bot = MakeRunnerBot(host, *options.bot);
    if (!bot) return fail("--bot: this build has no bot");
  }

  FrameStats update, render, whole;
  AllocationTally allocations;
  std::int64_t frames = 0;
  int status = kExitOk;
  std::string failure;
  // The script advances before the limit is tested, so commands due at the very end still get
  // their turn: a limit of 100 frames gives 100 ticks but up to 101 Advance calls.
  for (;;) {
    if (player) {
      const ScriptPlayer::Status s = player->Advance(dt);
      if (s == ScriptPlayer::Status::Failed || s == ScriptPlayer::Status::Error) {
        status = s == ScriptPlayer::Status::Failed ? kExitFailed : kExitBadInput;
        failure = player->message();
        break;
      }
      // With a limit set, a finished script does not end the run; the game plays on to the limit.
      if (s == ScriptPlayer::Status::Finished && !limit) break;
    }
    if (limit && frames >= *limit) {
      if (player && player->status() == ScriptPlayer::Status::Running) {
        status = kExitFailed;
        failure = options.scriptFile + ":" + std::to_string(player->currentLine()) +
                  ": the run's length ended before the script did";
      }
      break;
    }
    // A quit asked for by the game is a normal end and keeps the status reached so far, kExitOk.
    if (session.quitRequested()) break;
    if (const int signal = signals.received()) {
      status = kExitStopped;
      failure = std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + " after " +
                std::to_string(frames) + " frames";
      break;
    }
    // The bot acts first, then the mapper moves its pinch, then the world ticks, so the tick sees
    // this frame's input.
    if (bot) bot->BeforeFrame(dt);
    input.BeginFrame();
    // Taken after the bot's move and the input step, which are therefore not counted. The
    // difference taken at the end of the loop does include the bot's check and any drawing.
    const AllocationCounts countsBefore = AllocationCounter::Now();
    auto t0 = Clock::now();
    session.Tick(dt);
    const double updateMs = MillisecondsSince(t0);
    update.Add(updateMs);
    if (bot) {
      if (std::string broken = bot->AfterFrame(); !broken.empty()) {
        status = kExitFailed;
        failure = "bot: " + broken;
        // The frame was ticked before the bot objected, and the break skips the increment at the
        // end of the loop, so it is counted here.
        ++frames;
        break;
      }
    }
    if (draw) {
      t0 = Clock::now();
      if (!view->Draw(session.world(), &error)) return fail(error);
      if (frames == 0) {
        view->ReadPixels();  // waits for the frame to be finished, as a swap would
        std::fprintf(stderr, "rotraid: first frame drawn %.0f ms after start\n", MillisecondsSince(startTime));
      }
      const double renderMs = MillisecondsSince(t0);
      render.Add(renderMs);
      whole.Add(updateMs + renderMs);
    }
    // The first kWarmupFrames frames are left out, so allocations made while things settle do not
    // distort the tally.
    if (frames >= AllocationTally::kWarmupFrames) allocations.Add(AllocationCounter::Now() - countsBefore);
    ++frames;
  }

  if (!failure.empty()) std::fprintf(stderr, "rotraid: %s\n", failure.c_str());
  // Reached after a failed or stopped run too, so its last state can still be looked at. Both
  // outputs need the live world and must come before End. If one cannot be written, kExitBadInput
  // replaces the run's own status.
  if (!options.screenshotFile.empty()) {
    if (CommandResult r = host.Screenshot(options.screenshotFile); !r.ok()) return fail(r.message);
  }
  if (!options.dumpFile.empty()) {
    if (CommandResult r = host.Dump(options.dumpFile); !r.ok()) return fail(r.message);
  }
  session.End();
  std::string summary =
      SummaryLine(static_cast<std::size_t>(frames), static_cast<double>(frames) * dt, update, draw ? &render : nullptr,
                  draw ? &whole : nullptr);
  if (options.stats) summary += allocations.SummaryPart();
  std::printf("%s\n", summary.c_str());
  if (bot) std::printf("%s\n", bot->Summary().c_str());
  std::fflush(stdout);
  return status;
}

}  // namespace rr
