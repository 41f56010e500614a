/*
 * Drives the static Application and Handheld state through hooks that stand in for the platform,
 * then checks what reached the hooks and what the state reports. That state is shared by the whole
 * process, so the fixture resets it on both sides of each test. The longest path is the pause:
 * NotifyPause calls the components, what they wrote to the preferences reaches the disk, and a
 * held touch comes out as cancelled on the next tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/handheld.h"
#include "engine/platform/input.h"
#include "engine/platform/input_system.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/preference_store.h"
#include "tests/support/temp_directory.h"

namespace rr {
namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  // Resetting here as well as in TearDown keeps out state left by code that ran before this
  // fixture.
  void SetUp() override {
    Application::Reset();
    Handheld::Reset();
  }
  // Some hooks set in these tests capture locals of the test body by reference, so they must not
  // be called once the body has returned.
  void TearDown() override {
    Application::Reset();
    Handheld::Reset();
  }
  World world;
};

TEST_F(ApplicationTest, OpenURLPassesOnlyWebAddressesToThePlatform) {
  std::vector<std::string> opened;
  // The first hook is for quitting and stays null here; the second gets the address, and its
  // result becomes the result of OpenURL.
  Application::SetPlatformHooks({nullptr, [&](const std::string& url) {
                                   opened.push_back(url);
                                   return true;
                                 }});
  struct Case {
    const char* url;
    bool opens;
  };
  // The scheme matches in any letter case but is handed on as written, and a web scheme with
  // nothing after it is refused.
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"  https://example.com  ", true},  // surrounding blanks are not part of the address
      {"market://details?id=game", false},
      {"ftp://example.com", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"https:///etc/passwd", false},                  // no host
      {"https://example.com/a b", false},              // blanks inside are not part of any address
      {"https://example.com\n--new-window", false},
      {"example.com", false},
      {"", false},
      {"   ", false},
  };
  for (const Case& c : cases) {
    // A new capture for each row keeps the expected warning count at 0 or 1; a shared one would
    // add up over the refused rows.
    LogCapture log;
    EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
    EXPECT_EQ(log.Count(LogLevel::Warning), c.opens ? 0u : 1u) << c.url;
  }
  // Of the fifteen rows four get through, in table order, and the padded address arrives without
  // its blanks.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/privacy", "http://example.com",
                                              "HTTPS://EXAMPLE.COM", "https://example.com"}));
  EXPECT_EQ(Application::openedURLCount(), 4);
}

TEST_F(ApplicationTest, OpenURLReportsWhenThePlatformCannotOpenIt) {
  Application::SetPlatformHooks({nullptr, [](const std::string&) { return false; }});
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  Application::SetPlatformHooks({});  // headless: recorded only
  EXPECT_TRUE(Application::OpenURL("https://example.org"));
  EXPECT_EQ(Application::lastOpenedURL(), "https://example.org");
}

TEST_F(ApplicationTest, QuitGoesThroughTheHook) {
  int quits = 0;
  // The hook only counts, so the process lives on and isQuitting can be read after Quit returns.
  Application::SetPlatformHooks({[&] { ++quits; }, nullptr});
  EXPECT_FALSE(Application::isQuitting());
  Application::Quit();
  EXPECT_TRUE(Application::isQuitting());
  EXPECT_EQ(quits, 1);
}

TEST_F(ApplicationTest, OfflineModeMakesTheInternetUnreachable) {
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  Application::SetOfflineMode(true);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  Application::SetOfflineMode(false);
  EXPECT_NE(Application::internetReachability(), NetworkReachability::NotReachable);
}

// Writes a preference from inside the callback, so finding it on disk shows that saving comes
// after the components are told.
class PauseRecorder : public Behaviour {
 public:
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override {
    calls.push_back(paused);
    if (paused) PlayerPrefs::SetInt("WrittenOnPause", 7);
  }
};

TEST_F(ApplicationTest, PauseTellsComponentsThenSavesWhatTheyWrote) {
  test::TempDirectory dir;
  PlayerPrefs::Open(dir.path());
  auto* rec = GameObject::Create("r")->AddComponent<PauseRecorder>();
  InputSystem& input = world.System<InputSystem>();
  input.TouchDown(0, {5, 5});
  // This tick makes the touch visible, so a finger is really held when the pause arrives.
  world.Tick(0.02f);

  Application::NotifyPause(true);
  Application::NotifyPause(true);  // repeated: ignored
  EXPECT_TRUE(Application::isPaused());
  EXPECT_EQ(rec->calls, std::vector<bool>{true});
  // The test never calls Save, so nothing left to write means the pause did it.
  EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
  {
    // A second store reads the file itself, so the 7 cannot come from the memory behind
    // PlayerPrefs.
    PreferenceStore onDisk(dir / PlayerPrefs::FileName);
    EXPECT_EQ(onDisk.GetInt("WrittenOnPause"), 7);
  }
  // The finger that was down when the app went away does not stay held.
  world.Tick(0.02f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);

  Application::NotifyPause(false);
  EXPECT_EQ(rec->calls, (std::vector<bool>{true, false}));
  // The temporary directory goes out of scope before TearDown runs, so the preferences are closed
  // here while it still exists.
  PlayerPrefs::Close();
}

TEST_F(ApplicationTest, VibrationsAreCountedAndShown) {
  int shown = 0;
  Handheld::SetVibrateHook([&] { ++shown; });
  Handheld::Vibrate();
  Handheld::Vibrate();
  EXPECT_EQ(Handheld::vibrationCount(), 2);
  EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace rr
