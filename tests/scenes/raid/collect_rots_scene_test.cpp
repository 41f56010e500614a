// The raid scene played by the headless runner with scripts, read back from its dumps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/math/vector.h"
#include "game/foundation/input_system_simulator.h"
#include "runtime/headless_runner.h"
#include "runtime/widget_actions.h"
#include "scenes/raid/collect_rots_scene.h"
#include "scenes/scene_registry.h"
#include "tests/support/dump_reader.h"
#include "tests/support/temp_directory.h"

namespace rr {
namespace {

using Json = test::Json;
namespace fs = std::filesystem;

// Runs the raid scene from text scripts and checks its state in the JSON dumps those scripts
// write. The fixture turns a script into a file, hands it to the runner together with the shared
// options, and reads dumps back by the short names the script used. A test therefore works in two
// halves: one run that has to finish with kExitOk, then assertions on snapshots taken at chosen
// moments. The dumps exist only once the run has reached their lines, so Play has to come before
// Dump.
class CollectRotsSceneTest : public ::testing::Test, protected test::DumpReader {
 protected:
  void SetUp() override {
    RegisterScenes();
    // The script's axis command writes the joystick's table, as the app wires it.
    SetVirtualAxisSetter([](std::string_view name, float value) { InputSystemSimulator::SetAxis(name, value); });
    // The stored data lives under this fixture's own temporary directory. GoogleTest builds a new
    // fixture for each test, so coins and choices saved by one test do not reach the next.
    options.headless = true;
    options.dataDir = (dir / "data").string();
  }

  // Plays the script from the scene; dump NAME lines write dir/NAME.json.
  int Play(const std::string& script, int scene = kCollectRotsSceneIndex) {
    // Only lines that begin with "dump " are rewritten; substr(5) drops that prefix, so "dump
    // open" becomes "dump", then the full path of open.json in dir. Other lines pass through
    // unchanged, each ending in a newline.
    std::string text;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("dump ", 0) == 0) line = "dump " + (dir / (line.substr(5) + ".json")).string();
      text += line + "\n";
    }
    options.scriptFile = (dir / "run.script").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the runner opens it.
    std::ofstream(options.scriptFile) << text;
    return HeadlessRunner::Run(options, scene);
  }
  // Takes the same bare name as the script's dump line, without directory or extension.
  Json Dump(const std::string& name) const { return ReadDump(dir / (name + ".json")); }

  LogCapture quiet;
  // Has to stay declared before dir, because members are initialised in declaration order and dir
  // copies its path from here.
  test::TempDirectory temp{"rotraid-scene"};
  fs::path dir = temp.path();
  RunOptions options;
};

TEST_F(CollectRotsSceneTest, WalkingForwardFollowsTheCameraAndComesBackToIdle) {
  ASSERT_EQ(Play("wait 0.5\n"
                 "dump start\n"
                 "axis Vertical 1\n"
                 "wait 2\n"
                 "axis Vertical 0\n"
                 "wait 0.5\n"
                 "dump end\n"),
            kExitOk);
  Json start = Dump("start"), end = Dump("end");
  const Json& before = Object(start, "Players/Player");
  const Json& after = Object(end, "Players/Player");
  EXPECT_EQ(before["components"]["PlayerCharacterController"]["currentState"], "Idle");

  // The camera's forward on the ground.
  const float yaw = Object(start, "Main Camera")["rotation"][1].get<float>() * Mathf::Deg2Rad;
  // The yaw was converted from degrees to radians for sin and cos: 0 degrees gives +z and 90
  // degrees gives +x.
  const Vector3 forward{std::sin(yaw), 0, std::cos(yaw)};
  // Height is dropped so that only travel over the ground is compared with the flat forward
  // vector.
  Vector3 moved = Position(after) - Position(before);
  moved.y = 0;
  EXPECT_NEAR(Dot(moved, forward), 12.0f, 0.8f);  // about 6 m/s for two seconds
  // Subtracting the forward part leaves the sideways drift, which must stay under 0.3 m over a
  // walk of about 12 m.
  EXPECT_LT(Magnitude(moved - forward * Dot(moved, forward)), 0.3f);

  const Json& player = after["components"]["PlayerCharacterController"];
  EXPECT_EQ(player["currentState"], "Idle");
  EXPECT_EQ(player["isGrounded"], true);
  // The waiting second character must not react to the axis that moves the first one.
  EXPECT_EQ(Object(end, "Env/CharacterPad/PlayerTwo")["position"], Object(start, "Env/CharacterPad/PlayerTwo")["position"]);
  // The camera followed.
  EXPECT_NEAR(Distance(Position(Object(end, "Main Camera")), Position(after)), 6.5f, 1.5f);
}

TEST_F(CollectRotsSceneTest, TheRampLeadsUpOntoTheLookout) {
  // At about 6 m/s, 2.4 seconds cover roughly 14 m, which takes the character from x = 4 to about
  // x = 18, beyond the 16 checked below. The last half second lets it settle before the dump.
  ASSERT_EQ(Play("wait 0.5\n"
                 "warp Players/Player 4 0 -14\n"
                 "wait 0.2\n"
                 "axis Horizontal 1\n"
                 "wait 2.4\n"
                 "axis Horizontal 0\n"
                 "wait 0.5\n"
                 "dump top\n"),
            kExitOk);
  Json top = Dump("top");
  const Json& player = Object(top, "Players/Player");
  Vector3 at = Position(player);
  EXPECT_GT(at.x, 16.0f);                // past the top of the ramp
  EXPECT_NEAR(at.y, 2.0f, 0.15f);        // standing on the lookout, 2 m up
  EXPECT_EQ(player["components"]["PlayerCharacterController"]["isGrounded"], true);
}

TEST_F(CollectRotsSceneTest, SettingsPauseTheRunAndEscapeClosesThemAgain) {
  ASSERT_EQ(Play("wait 0.5\n"
                 "click SettingsBtn\n"
                 "dump open\n"
                 "key Escape\n"
                 "dump closed\n"
                 "key Escape\n"
                 "dump again\n"),
            kExitOk);
  // All three snapshots come from one run, so each expected state builds on the one before: the
  // same Escape key closes the open panel and then opens it again.
  struct Step {
    const char* dump;
    const char* state;
    bool shown;
  } steps[] = {{"open", "Paused", true}, {"closed", "Playing", false}, {"again", "Paused", true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.dump);
    Json d = Dump(s.dump);
    EXPECT_EQ(Object(d, "HUD")["components"]["UiManager"]["gameState"], s.state);
    EXPECT_EQ(Object(d, "HUD/SettingPanel")["active"], s.shown);
  }
}

TEST_F(CollectRotsSceneTest, TheFreeCoinsVideoPaysAThousandAndTheCounterFollows) {
  // The ad service asks for its first videos 8 seconds after it starts.
  ASSERT_EQ(Play("wait 10\n"
                 "dump before\n"
                 "click FreeCoinsBtn\n"
                 "ad watch\n"
                 "wait 7\n"
                 "dump paid\n"),
            kExitOk);
  // The store may hold no Coins entry before the first change, in which case the starting 45000 is
  // used.
  const int before = Dump("before")["prefs"].value("Coins", 45000);
  Json d = Dump("paid");
  // Stops the test here if the key is absent, since get<int> below would throw on a null value.
  ASSERT_TRUE(d["prefs"].contains("Coins"));
  const int paid = d["prefs"]["Coins"].get<int>();
  EXPECT_EQ(paid, before + 1000);
  char text[16];
  // Dividing by 1000.0 keeps the fraction, so 46000 is expected on screen as "46.0K".
  std::snprintf(text, sizeof text, "%.1fK", paid / 1000.0);
  EXPECT_EQ(Object(d, "HUD/GamePlayPanel/CoinPanel/CoinTxt")["components"]["Text"]["text"], text);
  EXPECT_TRUE(Logged(d, "Get Free Coins"));
}

TEST_F(CollectRotsSceneTest, TheStoredChoicesPickOneOfSixDistinctSkies) {
  ASSERT_EQ(Play("pref set SelectTheme string Day\n"
                 "pref set SelectWeather string Snow\n"
                 "wait 0.2\n"
                 "expect-log Applying Skybox for Theme=Day, Weather=Snow\n"
                 "dump start\n"),
            kExitOk);
  Json d = Dump("start");
  const Json& skies = Object(d, "VantorraGameManager")["components"]["VantorraGameManager"]["skyboxes"];
  // A set collapses duplicate pairs, so a size of six together with the six lookups below proves
  // that each theme and weather combination is present and nothing else is.
  std::set<std::pair<std::string, std::string>> pairs;
  for (const Json& s : skies) pairs.insert({s["theme"].get<std::string>(), s["weather"].get<std::string>()});
  EXPECT_EQ(pairs.size(), 6u);
  for (const char* theme : {"Night", "Day"})
    for (const char* weather : {"Cloudy", "Sunny", "Snow"}) EXPECT_TRUE(pairs.count({theme, weather}));

  // Two characters that look different; the second waits with its controller off.
  const Json& first = Object(d, "Players/Player")["components"];
  const Json& second = Object(d, "Env/CharacterPad/PlayerTwo")["components"];
  EXPECT_NE(first["CharacterRig"], second["CharacterRig"]);
  EXPECT_EQ(Object(d, "VantorraGameManager")["components"]["VantorraGameManager"]["CurrentPlayerSteal"],
            "Players/Player");
}

TEST_F(CollectRotsSceneTest, NoPresetForTheStoredWeatherKeepsTheSceneSkyWithOneWarning) {
  // Only the weather is stored; the theme is left unset and shows up as Night in the expected log
  // line.
  ASSERT_EQ(Play("pref set SelectWeather string Fog\n"
                 "wait 0.2\n"
                 "expect-log Skybox not found for Theme=Night, Weather=Fog\n"
                 "dump start\n"),
            kExitOk);
  Json d = Dump("start");
  int warnings = 0;
  // The comparison adds 1 for each warning whatever its text, so an unrelated warning in the log
  // would also break the count of one.
  for (const Json& line : d["log"]) warnings += line["level"] == "warning";
  EXPECT_EQ(warnings, 1);
}

TEST_F(CollectRotsSceneTest, HomeGoesToTheMenu) {
  ASSERT_EQ(Play("wait 0.5\n"
                 "click SettingsBtn\n"
                 "click HomeBtn\n"
                 "dump loading\n"
                 "wait 8.5\n"
                 "dump menu\n"),
            kExitOk);
  Json loading = Dump("loading");
  EXPECT_EQ(Object(loading, "HUD/LoadingPanel")["active"], true);
  EXPECT_EQ(Dump("menu")["scene"], kMainMenuSceneName);
}

// The wait for the menu shows the medium rectangle, and the menu does not inherit it.
TEST_F(CollectRotsSceneTest, TheLoadingPanelShowsTheMediumRectangleUntilTheNextSceneTakesOver) {
  ASSERT_EQ(Play("wait 7\n"  // the banners load 5 s after the ad service has started
                 "click SettingsBtn\n"
                 "click HomeBtn\n"
                 "wait 1\n"
                 "dump loading\n"
                 "wait 8.5\n"
                 "dump menu\n"),
            kExitOk);
  auto mediumShown = [](const Json& dump) {
    for (const Json& banner : dump["ads"]["banners"])
      if (banner["size"] == "300x250") return banner["shown"] == true;
    // A list without a 300x250 banner counts as not shown.
    return false;
  };
  EXPECT_TRUE(mediumShown(Dump("loading")));
  const Json menu = Dump("menu");
  // Confirms that the menu has taken over, so the check below is not made on a dump of the loading
  // panel.
  EXPECT_EQ(menu["scene"], kMainMenuSceneName);
  EXPECT_FALSE(mediumShown(menu));
}

}  // namespace
}  // namespace rr
