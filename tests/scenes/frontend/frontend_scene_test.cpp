// The splash and the menu played by the headless runner from launch, read back from dumps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "runtime/headless_runner.h"
#include "scenes/scene_registry.h"
#include "tests/support/dump_reader.h"
#include "tests/support/temp_directory.h"

namespace rr {
namespace {

using Json = test::Json;
namespace fs = std::filesystem;

// Plays a script in a game whose data directory lies in the test's own temporary directory, so
// stored preferences do not carry over from one test to another. Play returns once the run has
// ended; the tests then judge the dumps it left behind.
class FrontendSceneTest : public ::testing::Test, protected test::DumpReader {
 protected:
  void SetUp() override {
    RegisterScenes();
    options.headless = true;
    options.dataDir = (dir / "data").string();
    // One minute before midnight UTC: a claim about 10 s into the run still falls on the 25th, and
    // advancing the clock by 120 s carries it into the 26th.
    options.now = 1798243140;  // 2026-12-25T23:59:00Z
  }
  // Rewrites each "dump NAME" to a full path, so "dump home" writes home.json in the test's
  // directory, where Dump looks for it; other lines pass unchanged. A second call in the same test
  // would reuse the data directory and overwrite the script.
  int Play(const std::string& script, int scene = 0) {
    std::string text;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("dump ", 0) == 0) line = "dump " + (dir / (line.substr(5) + ".json")).string();
      text += line + "\n";
    }
    options.scriptFile = (dir / "run.script").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the runner opens it.
    std::ofstream(options.scriptFile) << text;
    return HeadlessRunner::Run(options, scene);
  }
  Json Dump(const std::string& name) const { return ReadDump(dir / (name + ".json")); }

  LogCapture quiet;
  // Must be declared before dir, which is initialised from it; members are built in the order of
  // declaration.
  test::TempDirectory temp{"rotraid-front"};
  fs::path dir = temp.path();
  RunOptions options;
};

// Walks the menu in its fixed order of mode, theme, weather and player, then enters the raid and
// leaves it through the settings. Each wait must be long enough for the next panel to take the
// following click. The quotes round ROT RAIDBtn keep a name with a space together.
TEST_F(FrontendSceneTest, FromLaunchThroughTheChainIntoTheRaidAndHomeAgainWithTheBalanceKept) {
  ASSERT_EQ(Play("wait 1\n"
                 "dump splash\n"
                 "click AcceptBtn\n"
                 "wait 9.5\n"
                 "dump home\n"
                 "click PlayBtn\n"
                 "wait 6.2\n"
                 "click \"ROT RAIDBtn\"\n"
                 "wait 6.2\n"
                 "click NIGHTBtn\n"
                 "wait 6.2\n"
                 "click CLOUDYBtn\n"
                 "wait 6.2\n"
                 "dump player\n"
                 "click SelectBtn\n"
                 "wait 3.5\n"
                 "dump raid\n"
                 "click SettingsBtn\n"
                 "click HomeBtn\n"
                 "wait 9\n"
                 "dump back\n"),
            kExitOk);
  Json splash = Dump("splash");
  EXPECT_EQ(splash["scene"], "Splash");
  EXPECT_TRUE(Active(splash, "SplashCanvas/PrivacyPanel")) << "first launch";
  Json home = Dump("home");
  EXPECT_EQ(home["scene"], "MainMenu");
  // Stored by the click on AcceptBtn. The other tests write this preference themselves, so they
  // need no such click.
  EXPECT_EQ(home["prefs"]["PrivacyAccepted"], 1);
  EXPECT_TRUE(Active(home, "Menu/MainMenuPanel"));
  EXPECT_EQ(Object(home, "CoinLayer/CoinPanel/CashText")["components"]["Text"]["text"], "45.0K");
  Json player = Dump("player");
  EXPECT_TRUE(Active(player, "Menu/PlayerPanel"));
  // These three values come from the clicks on the way here: ROT RAIDBtn stores CollectRots,
  // NIGHTBtn stores Night and CLOUDYBtn stores Cloudy.
  EXPECT_EQ(player["prefs"]["SelectMode"], "CollectRots");
  EXPECT_EQ(player["prefs"]["SelectTheme"], "Night");
  EXPECT_EQ(player["prefs"]["SelectWeather"], "Cloudy");
  Json raid = Dump("raid");
  // The scene reached bears the same name as the stored SelectMode.
  EXPECT_EQ(raid["scene"], "CollectRots");
  EXPECT_EQ(Dump("back")["scene"], "MainMenu");
  // The label shows tenths of a thousand, so this proves the balance kept only to that precision;
  // a change of a few coins could go unseen.
  EXPECT_EQ(Object(Dump("back"), "CoinLayer/CoinPanel/CashText")["components"]["Text"]["text"], "45.0K");
}

TEST_F(FrontendSceneTest, TheDailyRewardIsFreeOncePerUtcDayAndTheWheelOnce) {
  // Full paths are given where a short name would be ambiguous: SpinBtn, for one, exists both on
  // the main menu and inside the spin panel.
  ASSERT_EQ(Play("pref set PrivacyAccepted int 1\n"
                 "wait 10.5\n"
                 "dump start\n"
                 "click DailyRewardBtn\n"
                 "click ClaimBtn\n"
                 "wait 3\n"
                 "dump claimed\n"
                 "click ClaimBtn\n"
                 "wait 0.5\n"
                 "dump again\n"
                 "ad close\n"
                 "wait 8\n"
                 "clock advance 120\n"
                 "click Menu/DailyRewardPanel/Box/BackBtn\n"
                 "click DailyRewardBtn\n"
                 "click ClaimBtn\n"
                 "wait 3\n"
                 "dump nextDay\n"
                 "click Menu/DailyRewardPanel/Box/BackBtn\n"
                 "click Menu/MainMenuPanel/SpinBtn\n"
                 "click Menu/SpinPanel/Box/SpinBtn\n"
                 "wait 7\n"
                 "dump spun\n"
                 "click Menu/SpinPanel/Box/SpinBtn\n"
                 "wait 0.5\n"
                 "dump video\n"),
            kExitOk);
  Json start = Dump("start");
  EXPECT_TRUE(Active(start, "Menu/MainMenuPanel/DailyRewardBtn/Badge"));
  EXPECT_TRUE(Active(start, "Menu/MainMenuPanel/SpinBtn/Badge"));
  Json claimed = Dump("claimed");
  // The first day pays 100 on top of the starting 45000.
  EXPECT_EQ(claimed["prefs"]["Coins"], 45100);
  EXPECT_EQ(claimed["prefs"]["DailyReward_CurrentDay"], 1);
  EXPECT_EQ(claimed["prefs"]["DailyReward_LastClaimDate"], "2026-12-25");
  EXPECT_TRUE(Active(claimed, "Menu/DailyRewardPanel/Box/ClaimBtn/AdIcon")) << "the next claim needs a video";
  Json again = Dump("again");
  EXPECT_EQ(again["prefs"]["Coins"], 45100) << "a video is on screen, nothing paid yet";
  Json nextDay = Dump("nextDay");
  EXPECT_EQ(nextDay["prefs"]["DailyReward_LastClaimDate"], "2026-12-26");
  EXPECT_EQ(nextDay["prefs"]["DailyReward_CurrentDay"], 2);
  // The second day pays 200, giving 45300. The day counter stands at 2, so the claim whose video
  // was closed neither paid nor counted as a day.
  EXPECT_EQ(nextDay["prefs"]["Coins"], 45100 + 200);
  Json spun = Dump("spun");
  EXPECT_EQ(spun["prefs"]["HasFreeSpin"], 0);
  // The prize is not fixed here, so the test only asks for more than the 45300 held before the
  // spin.
  EXPECT_GT(spun["prefs"]["Coins"].get<int>(), 45300);
  EXPECT_TRUE(Active(spun, "Menu/SpinPanel/Box/SpinBtn/AdIcon"));
  Json video = Dump("video");
  EXPECT_EQ(Object(video, "Menu/SpinPanel")["components"]["WheelSpinManager"]["isSpinning"], false)
      << "the second spin waits for its video";
  // Compared with the earlier dump, not with a number, because the prize of the first spin varies.
  EXPECT_EQ(video["prefs"]["Coins"], spun["prefs"]["Coins"]);
}

TEST_F(FrontendSceneTest, AnUnknownStoredModeReturnsHomeWithOneLogLine) {
  // The unknown mode has to be in place when SelectBtn is clicked, so it is written again 0.1 s
  // after the mode button has overwritten it.
  ASSERT_EQ(Play("pref set PrivacyAccepted int 1\n"
                 "pref set SelectMode string Raid2019\n"
                 "wait 10.5\n"
                 "click PlayBtn\n"
                 "wait 6.2\n"
                 "click \"ROT RAIDBtn\"\n"  // stores CollectRots again: go round it
                 "wait 0.1\n"
                 "pref set SelectMode string Raid2019\n"
                 "wait 6.2\n"
                 "click NIGHTBtn\n"
                 "wait 6.2\n"
                 "click CLOUDYBtn\n"
                 "wait 6.2\n"
                 "click SelectBtn\n"
                 "wait 1\n"
                 "dump home\n"),
            kExitOk);
  Json home = Dump("home");
  EXPECT_EQ(home["scene"], "MainMenu");
  EXPECT_TRUE(Active(home, "Menu/MainMenuPanel"));
  int errors = 0;
  // Adds one for each log line that mentions the mode, however often it appears within that line.
  // A total of 1 rules out both a silent return home and a repeated error.
  for (const Json& line : home["log"]) errors += line["message"].get<std::string>().find("Raid2019") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

// The first app-open ad comes 8 s into the splash and is closed; the menu takes over with its
// banners loaded; the link the game was opened with is logged once, escaped.
TEST_F(FrontendSceneTest, TheSplashOffersTheAppOpenAdAtEightSecondsAndLogsTheLaunchLinkOnce) {
  // The quotes in the link are there to exercise the escaping checked at the end.
  options.deeplink = "rotraid://open?coins=100&note=\"hi\"";
  // The dumps at 7.9 s and 8.2 s lie on either side of the 8 s mark, so an ad that came early or
  // late by more than a fraction of a second would fail.
  ASSERT_EQ(Play("pref set PrivacyAccepted int 1\n"
                 "wait 7.9\n"
                 "dump before\n"
                 "wait 0.3\n"
                 "dump shown\n"
                 "ad close\n"
                 "wait 0.2\n"
                 "dump closed\n"
                 "wait 2\n"
                 "dump menu\n"),
            kExitOk);
  EXPECT_EQ(Dump("before")["ads"]["fullScreen"], nullptr);
  const Json shown = Dump("shown");
  // Must stop the test on failure: shown is const, and looking up a key in a null value would
  // throw on the next line.
  ASSERT_TRUE(shown["ads"]["fullScreen"].is_object());
  EXPECT_EQ(shown["ads"]["fullScreen"]["format"], "appopen");
  EXPECT_EQ(Object(shown, "AdmobAdsManager")["components"]["AdmobAdsManager"]["isAppOpenShowing"], true);
  const Json closed = Dump("closed");
  EXPECT_EQ(closed["ads"]["fullScreen"], nullptr);
  const Json& service = Object(closed, "AdmobAdsManager")["components"]["AdmobAdsManager"];
  EXPECT_EQ(service["isAppOpenShowing"], false);
  EXPECT_EQ(service["primaryAppOpen"]["IsLoading"], true) << "the close loads the next one";

  const Json menu = Dump("menu");
  EXPECT_EQ(menu["scene"], "MainMenu");
  int adaptive = 0;
  // Counts only adaptive banners that have finished loading; one still loading adds nothing, and a
  // second loaded one would fail the check.
  for (const Json& banner : menu["ads"]["banners"])
    if (banner["size"] == "adaptive") adaptive += banner["loaded"] == true;
  EXPECT_EQ(adaptive, 1) << "the menu's banner has loaded";
  // The ad service's own flag has to agree with the banner list in the dump.
  EXPECT_EQ(Object(menu, "AdmobAdsManager")["components"]["AdmobAdsManager"]["isAdaptiveBannerLoaded"], true);
  int links = 0;
  for (const Json& line : menu["log"]) {
    const std::string text = line["message"];
    // The whole line is compared: the URL comes first, then each query pair as a string, so
    // coins=100 becomes "coins":"100". The log is read after the menu has taken over, so logging
    // the link again on the scene change would give 2.
    links += text == "QuelvaneSolarEngine: 0 {\"url\":\"rotraid://open?coins=100&note=\\\"hi\\\"\","
                     "\"coins\":\"100\",\"note\":\"\\\"hi\\\"\"}";
  }
  EXPECT_EQ(links, 1);
}

}  // namespace
}  // namespace rr
