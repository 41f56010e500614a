#pragma once
// The application's link to the platform: quitting, opening web addresses, reachability,
// pause and resume, the frame-rate wish. The runtime installs hooks that do the real work;
// without them the calls are recorded (headless runs, tests).
#include <functional>
#include <string>
#include <string_view>

namespace rr {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

const char* ToString(NetworkReachability r);

class Application {
 public:
  struct PlatformHooks {
    std::function<void()> quit;                            // ask the runtime to end the loop
    std::function<bool(const std::string& url)> openURL;  // hand an address to the browser
  };
  // Empty hooks fall back to recording only. Replaces both hooks.
  static void SetPlatformHooks(PlatformHooks hooks);

  // Marks the application as quitting and calls the quit hook; the runtime ends the loop
  // after the frame, sends OnApplicationQuit and closes the preference store.
  static void Quit();
  static bool isQuitting();

  // Opens an http:// or https:// address (scheme in any letter case, a host after it, no
  // blanks or control characters inside; blanks around it are dropped) through the platform.
  // Anything else, blank addresses included, is refused with one warning. False when refused
  // or when the platform could not open it.
  static bool OpenURL(std::string_view url);
  static const std::string& lastOpenedURL();  // last address passed to the platform
  static int openedURLCount();

  // The address the application was opened with (a deep link; --deeplink), empty when none.
  static const std::string& launchURL();
  static void SetLaunchURL(std::string url);
  // The launch address the first time it is taken, empty after that: a deep link is acted on
  // once per run, however often the screen that reads it opens.
  static std::string TakeLaunchURL();

  // Reachable over a local network unless offline mode is on (--offline, "network off").
  static NetworkReachability internetReachability();
  static void SetOfflineMode(bool offline);
  static bool offlineMode();

  // The platform reports losing or regaining the foreground. Pausing saves the preference
  // store; both tell every active component through OnApplicationPause(paused). Repeated
  // notifications of the same state are ignored.
  static void NotifyPause(bool paused);
  static bool isPaused();

  // Frames per second the game asks for; -1 means the platform default.
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // "Android", "Linux", ... set by the runtime.
  static const std::string& platform();
  static void SetPlatform(std::string name);

  // Back to start-up state: no hooks, not quitting or paused, online, no launch address,
  // counters at zero.
  static void Reset();
};

}  // namespace rr
