/*
 * Runs the rotraid program as a child process on content with one damaged file and judges it from
 * outside, by exit status, stderr and final dump. Each case takes a shipped JSON file, damages it
 * or replaces its text, and writes the result to a temporary directory that the child gets as
 * --content. The shipped files are found through RR_SOURCE_DIR or, without it, below the current
 * directory.
 */
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "runtime/run_options.h"
#include "tests/support/temp_directory.h"

namespace rr {
namespace {

using nlohmann::json;

// A file that cannot be opened gives an empty string. The parse in the test then throws, so a
// wrong source directory fails the test instead of passing as damage.
std::string Shipped(const std::string& file) {
  const char* dir = std::getenv("RR_SOURCE_DIR");
  std::ifstream in(std::string(dir ? dir : ".") + "/data/" + file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A status of -1 means that the child did not exit normally. The dump stays null when no dump file
// was written.
struct Outcome {
  int status = -1;
  std::string err;
  json dump;
};

// rotraid headless on a scene with content from dir; the status, stderr and the final dump.
Outcome Play(const test::TempDirectory& dir, const std::string& scene) {
  // Removed before the start, so a dump found afterwards can only come from this run.
  const std::string dump = (dir / "dump.json").string();
  std::remove(dump.c_str());
  const std::string command = std::string(RR_ROTRAID) + " --headless --scene " + scene + " --seconds 1 --content " +
                              dir.path().string() + " --dump " + dump + " >/dev/null 2>" + (dir / "err.txt").string();
  Outcome r;
  const int raw = std::system(command.c_str());
  // std::system returns a wait status, not the exit code; WEXITSTATUS has a meaning only once
  // WIFEXITED holds.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.err = test::TempDirectory::Read(dir / "err.txt");
  std::ifstream in(dump);
  // With exceptions off, a half-written dump becomes a discarded value. It is no object, just like
  // a missing dump, so the caller needs one check for both.
  if (in) r.dump = json::parse(in, nullptr, false);
  return r;
}

// Returns the first match as a pointer into the caller's dump, valid only while that dump lives,
// or null. The dump must be an object with an objects list, because looking up a missing key in a
// const json is undefined; callers test is_object first.
const json* Component(const json& dump, const std::string& type) {
  for (const json& o : dump["objects"])
    if (o["components"].contains(type)) return &o["components"][type];
  return nullptr;
}

// Damaged content gives one clear message naming the file and the field, and either a safe
// default or exit 2 before the first frame; never a crash, never half a scene.
TEST(DamagedContent, NamesTheFileAndTheFieldAndDefaultsOrStopsBeforeTheFirstFrame) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "starts rotraid as a child process; the browser build's rotraid is a web page";
#endif
  struct Case {
    const char* what;
    const char* file;
    const char* scene;
    std::function<void(json&)> damage;  // null: the text below replaces the file
    const char* text;
    int status;
    // Looked for anywhere in stderr, so a case may give just the start of a message, as the price
    // cases do.
    const char* message;
    // Runs only for cases that exit with kExitOk, after the dump has proved to be an object.
    std::function<void(const json& dump)> check;
  };
  // The large numbers sit just past what narrower types hold. 2147483648 is one more than the
  // largest signed 32-bit integer, 4294967296 is 2 to the 32nd and would wrap to 0 in 32 bits, and
  // 1e300 is beyond a float. They have to be refused by range before any conversion.
  const Case cases[] = {
      {"a raid layout that is not JSON", "raid_layout.json", "CollectRots", nullptr, "{\"ground\": {", kExitBadInput,
       "data/raid_layout.json: not valid JSON", {}},
      {"a raid layout without its characters", "raid_layout.json", "CollectRots", [](json& j) { j.erase("players"); },
       nullptr, kExitBadInput, "data/raid_layout.json: players: missing", {}},
      {"an empty rot catalogue", "rot_catalogue.json", "CollectRots", [](json& j) { j["rots"] = json::array(); },
       nullptr, kExitBadInput, "data/rot_catalogue.json: rots: empty", {}},
      {"menu modes that are no list", "main_menu.json", "MainMenu", [](json& j) { j["modes"] = 7; }, nullptr,
       kExitBadInput, "data/main_menu.json: modes: missing or not a list", {}},
      {"a wheel without prizes", "main_menu.json", "MainMenu", [](json& j) { j["wheel"]["rewards"] = json::array(); },
       nullptr, kExitBadInput, "data/main_menu.json: wheel.rewards: empty", {}},
      {"a free-coins reward that takes coins", "raid_layout.json", "CollectRots",
       [](json& j) { j["rewards"]["freeCoins"] = -50000; }, nullptr, kExitOk,
       "data/raid_layout.json: rewards.freeCoins: -50000 is outside 0 .. 1000000000; using 1000",
       [](const json& dump) {
         const json* ui = Component(dump, "UiManager");
         // Leaves only this lambda when it fails; the remaining cases still run.
         ASSERT_TRUE(ui);
         EXPECT_EQ((*ui)["freeCoinsReward"], 1000);
       }},
      {"a price past the 32-bit range", "rot_catalogue.json", "CollectRots",
       [](json& j) { j["rots"][0]["basePrice"] = 2147483648.0; }, nullptr, kExitOk,
       "data/rot_catalogue.json: rots[0].basePrice: 2147483648", {}},
      {"a character four billion metres across", "raid_layout.json", "CollectRots",
       [](json& j) { j["player"]["capsuleRadius"] = 4294967296.0; }, nullptr, kExitOk,
       "data/raid_layout.json: player.capsuleRadius: 4294967296.0 is outside 0.05 .. 5; using 0.35", {}},
      {"a path's point far past the map", "raid_layout.json", "CollectRots",
       [](json& j) { j["paths"]["legs"][4][0] = json::array({0, 1e300}); }, nullptr, kExitOk,
       "data/raid_layout.json: paths.legs[4][0][1]: 1e+300 is not a number within -100000 .. 100000; left out", {}},
      {"a character's pad off the ground", "raid_world.json", "CollectRots",
       [](json& j) { j["unlockPads"][0]["position"] = json::array({-80, 0, -6}); }, nullptr, kExitOk,
       "data/raid_world.json: unlockPads[0].position: [-80,0,-6] is off the ground (x -32 .. 32, z -32 .. 32); "
       "using the default",
       [](const json& dump) {
         for (const json& o : dump["objects"])
           if (o["path"] == "Env/CharacterPad/PlayerTwo")
             EXPECT_LE(std::fabs(o["position"][0].get<double>()), 32) << "the character waits on the map";
       }},
      {"a rot with four billion eyes", "rot_catalogue.json", "CollectRots",
       [](json& j) { j["rots"][0]["eyes"] = 4294967296.0; }, nullptr, kExitOk,
       "data/rot_catalogue.json: rots[0].eyes: 4294967296.0 is outside 1 .. 3; using 2", {}},
      {"a price written as text", "rot_catalogue.json", "CollectRots",
       [](json& j) { j["rots"][1]["basePrice"] = "1200"; }, nullptr, kExitOk,
       "data/rot_catalogue.json: rots[1].basePrice: \"1200\" is not a number", {}},
      {"a wheel prize that is no number", "main_menu.json", "MainMenu",
       [](json& j) { j["wheel"]["rewards"][0] = "lots"; }, nullptr, kExitOk,
       "data/main_menu.json: wheel.rewards[0]: is not a whole number of coins", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each case keeps one case's damaged file out of the next.
    const test::TempDirectory dir("rr-content");
    if (c.damage) {
      // The last argument lets the parser skip comments in the shipped file; the copy written
      // below has none.
      json j = json::parse(Shipped(c.file), nullptr, true, true);
      c.damage(j);
      dir.Write(c.file, j.dump(2));
    } else {
      // Text that is not valid JSON cannot be built from a json value, so it is written as it
      // stands.
      dir.Write(c.file, c.text);
    }
    const Outcome r = Play(dir, c.scene);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // UndefinedBehaviorSanitizer prints these words in its reports. In a build with it, a bad
    // conversion fails the case even if the program carries on and exits as expected.
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
    if (c.status == kExitBadInput) {
      EXPECT_FALSE(r.dump.is_object()) << "stopped before the first frame";
    } else {
      ASSERT_TRUE(r.dump.is_object());
      // One component stands for the whole scene: the player in CollectRots, the menu manager
      // otherwise. The std::string makes this a comparison of text, not of pointers.
      EXPECT_TRUE(Component(r.dump, c.scene == std::string("CollectRots") ? "PlayerCharacterController" : "MainMenuManager"))
          << "the scene is whole";
      if (c.check) c.check(r.dump);
    }
  }
}

}  // namespace
}  // namespace rr
