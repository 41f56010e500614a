// A runner script as any bytes: ParseScript takes it or names the line it stops at; what it
// takes holds only values the player can act on; the clock and preference commands are played
// as the script player plays them.
#include <cmath>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/preference_store.h"
#include "engine/platform/wall_clock.h"
#include "fuzz/fuzz_support.h"
#include "runtime/script.h"

namespace rr {
namespace {

// One more than the number of newlines: empty text has 1 line, and a single line ending in a
// newline counts as 2.
int LineCount(std::string_view text) {
  int lines = 1;
  for (char c : text) lines += c == '\n';
  return lines;
}

void Check(bool ok, const char* what) {
  if (!ok) fuzz::Fail(what);
}

// Carries out clock and preference commands against the real WallClock and the given store. Waits,
// drags and keys only have their values checked, and any other kind of command passes through
// untouched.
void Play(const ScriptCommand& c, PreferenceStore& prefs) {
  if (const auto* clock = std::get_if<script::Clock>(&c.data)) {
    if (clock->set) {
      Check(WallClock::ParseIso8601(WallClock::FormatIso8601(clock->utc)) == clock->utc,
            "a time the script sets does not read back as itself");
      WallClock::Set(clock->utc);
    } else {
      Check(std::isfinite(clock->seconds), "clock advance by a number that is not finite");
      WallClock::Advance(clock->seconds);
    }
    // What the daily reward and the wheel do with the clock.
    const WallClock::Seconds now = WallClock::Now();
    // The results are dropped on purpose: the calls are made so that a crash or sanitizer fault on
    // an extreme time shows up.
    WallClock::ParseDate(WallClock::FormatDate(now));
    WallClock::FormatIso8601(now);
  } else if (const auto* pref = std::get_if<script::PrefSet>(&c.data)) {
    switch (pref->type) {
      case script::PrefSet::Type::Int:
        prefs.SetInt(pref->key, pref->intValue);
        Check(prefs.GetInt(pref->key) == pref->intValue, "a preference int does not read back");
        break;
      case script::PrefSet::Type::Float:
        Check(std::isfinite(pref->floatValue), "a preference float that is not finite");
        prefs.SetFloat(pref->key, pref->floatValue);
        break;
      case script::PrefSet::Type::String:
        prefs.SetString(pref->key, pref->text);
        Check(prefs.GetString(pref->key) == pref->text, "a preference string does not read back");
        break;
    }
  } else if (const auto* wait = std::get_if<script::Wait>(&c.data)) {
    Check(std::isfinite(wait->seconds) && wait->seconds >= 0, "a wait the runner cannot count");
  } else if (const auto* drag = std::get_if<script::Drag>(&c.data)) {
    Check(std::isfinite(drag->seconds) && drag->seconds >= 0, "a drag the runner cannot time");
  } else if (const auto* key = std::get_if<script::Key>(&c.data)) {
    // Parsing must already have stored the canonical spelling, so converting the name once more
    // may not change it.
    Check(CanonicalKeyName(key->name) == key->name, "a key name that is not its own canonical spelling");
  }
}

}  // namespace
}  // namespace rr

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rr;
  // The view carries its length, so NUL bytes inside the input are part of the script and do not
  // end it.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ScriptError error;
  const auto script = ParseScript(text, &error, "fuzz.script");
  if (!script) {
    // Lines count from 1, and the last allowed number is the empty line after a final newline.
    Check(error.line >= 1 && error.line <= LineCount(text), "a refused script names no line of it");
    Check(!error.message.empty(), "a refused script says nothing");
    return 0;
  }
  int last = 0;
  // One store serves the whole script, so a later command meets the preferences set by earlier
  // ones.
  PreferenceStore prefs({});
  for (const ScriptCommand& c : script->commands) {
    Check(c.line > last && c.line <= LineCount(text), "commands out of their lines' order");
    last = c.line;
    Play(c, prefs);
  }
  // The commands above may have set or advanced the clock, which is shared by the whole process;
  // without this the next input would start from this script's time. The refused path returns
  // before any command runs, so it has nothing to undo.
  WallClock::UseSystemClock();
  return 0;
}
