/*
 * Turns the arguments of rotraid into a CommandLine and holds the help text for them.
 * ParseCommandLine walks argv once, left to right; each branch handles one option or a group of
 * similar ones, reads a value where one is due and writes to the RunOptions inside the result.
 * Numbers go through ParseValue, which accepts a text only as a whole. The first bad option ends
 * the parse with no result. Rules between options are checked after the walk, so the order they
 * were given in does not matter.
 */
#include "app/command_line.h"

#include "engine/platform/wall_clock.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace rr {
namespace {

// Succeeds only if from_chars used up the whole text: as an integer 60 passes, 60x stops at the x
// and fails, and empty text fails too. from_chars takes no leading plus, so one is stripped first.
// It does read inf and nan as floating values, hence the separate refusal.
template <class T>
bool ParseValue(std::string_view s, T& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(out)) return false;
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

// The list is kept by hand: an option added to or removed from ParseCommandLine has to be changed
// here as well.
const char* UsageText() {
  return "usage: rotraid [options]\n"
         "  --headless            play without a window (no display needed)\n"
         "  --render              draw offscreen even when headless\n"
         "  --scene NAME|INDEX    first scene, by name or build index\n"
         "  --seconds S           run length in simulated seconds\n"
         "  --frames N            run length in frames\n"
         "  --dt SECONDS          fixed frame time (headless default 1/60)\n"
         "  --seed N              random seed (headless default 1)\n"
         "  --data-dir DIR        where preferences live (headless default: a fresh temporary one)\n"
         "  --script FILE         commands to play, one a line\n"
         "  --content DIR         read the tuning files (data/*.json) found in DIR in place of the built-in ones\n"
         "  --dump FILE           write a JSON state dump when the run ends\n"
         "  --screenshot FILE     write a PNG of the last frame when the run ends\n"
         "  --offline             no internet\n"
         "  --ads KEY=VALUE,...   simulated ad network settings\n"
         "  --deeplink URL        start as if opened from this link\n"
         "  --now ISO8601         the wall clock at start, UTC (2026-12-25T23:59:00Z); it runs on with the game\n"
         "  --stats               allocations per frame in the summary line\n"
         "  --bot SEED            seeded random play that checks the game's invariants every second (headless)\n"
         "  --help                this text\n"
         "Exit status: 0 the run (and its script) ended, 1 an expectation failed, 2 bad input,\n"
         "3 stopped by SIGTERM or SIGINT (saved and dumped first), 70 a sanitizer found a fault.\n";
}

std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string* error) {
  CommandLine cl;
  RunOptions& o = cl.options;
  auto fail = [&](std::string m) -> std::optional<CommandLine> {
    if (error) *error = std::move(m);
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Moves i onto the value, so the loop's own ++i then steps past it: with --frames at 1 and 60
    // at 2, the next option is read at 3. The value is taken even if it starts with a dash, which
    // is how --seconds -1 reaches its range check.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--help" || arg == "-h") {
      cl.help = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--render") {
      o.render = true;
    } else if (arg == "--offline") {
      o.offline = true;
    } else if (arg == "--stats") {
      o.stats = true;
    } else if (arg == "--scene" || arg == "--data-dir" || arg == "--script" || arg == "--dump" ||
               arg == "--screenshot" || arg == "--ads" || arg == "--deeplink" || arg == "--content") {
      if (!value(v) || v.empty()) return fail(std::string(arg) + " needs a value");
      // The last arm has no test of its own, so a name added to the condition above but not to
      // this chain would be stored as the deeplink.
      std::string* target = arg == "--scene"      ? &o.scene
                            : arg == "--data-dir" ? &o.dataDir
                            : arg == "--script"   ? &o.scriptFile
                            : arg == "--dump"     ? &o.dumpFile
                            : arg == "--screenshot" ? &o.screenshotFile
                            : arg == "--ads"      ? &o.ads
                            : arg == "--content"  ? &o.contentDir
                                                  : &o.deeplink;
      *target = std::string(v);
    } else if (arg == "--seconds") {
      double s = 0;
      if (!value(v) || !ParseValue(v, s) || s < 0) return fail("--seconds needs a number of seconds >= 0");
      o.seconds = s;
    } else if (arg == "--frames") {
      std::int64_t n = 0;
      if (!value(v) || !ParseValue(v, n) || n < 0) return fail("--frames needs a whole number >= 0");
      o.frames = n;
    } else if (arg == "--dt") {
      float dt = 0;
      if (!value(v) || !ParseValue(v, dt) || dt <= 0 || dt > 1) return fail("--dt needs seconds in (0, 1]");
      o.dt = dt;
    } else if (arg == "--now") {
      std::optional<WallClock::Seconds> now;
      // Tests whether a time was parsed, not its value, so zero seconds would still count as a
      // time.
      if (!value(v) || !(now = WallClock::ParseIso8601(v)))
        return fail("--now needs a UTC time such as 2026-12-25T23:59:00Z");
      o.now = *now;
    } else if (arg == "--bot") {
      std::uint32_t seed = 0;
      if (!value(v) || !ParseValue(v, seed)) return fail("--bot needs a seed, a whole number 0..4294967295");
      o.bot = seed;
    } else if (arg == "--seed") {
      std::uint32_t seed = 0;
      if (!value(v) || !ParseValue(v, seed)) return fail("--seed needs a whole number 0..4294967295");
      o.seed = seed;
    } else {
      return fail("unknown option '" + std::string(arg) + "' (try --help)");
    }
  }
  if (o.seconds && o.frames) return fail("--seconds and --frames cannot both be given");
  if (o.bot && !o.scriptFile.empty()) return fail("--bot plays by itself: it takes no --script");
  // Set after the loop, so --bot means headless wherever it stands among the options.
  if (o.bot) o.headless = true;
  return cl;
}

}  // namespace rr
