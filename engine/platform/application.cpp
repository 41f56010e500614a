/*
 * Keeps the application's state in one static record that the Application calls read or change.
 * Quitting and opening an address first update that record and then go through the installed hook
 * if there is one, so the request can be read back without a platform. Pause changes travel the
 * other way: from the runtime into the current world, then to the preference store.
 */
#include "engine/platform/application.h"

#include <cctype>
#include <string>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/platform/input_system.h"
#include "engine/platform/player_prefs.h"

namespace rr {

namespace {
struct ApplicationState {
  Application::PlatformHooks hooks;
  bool quitting = false;
  bool paused = false;
  bool offline = false;
  int targetFrameRate = -1;
  std::string platform = "Linux";
  std::string lastURL;
  int urlCount = 0;
  std::string launchURL;
  bool launchURLTaken = false;
};
// Built on first use, so a call made during static initialisation elsewhere finds it ready.
ApplicationState& State() {
  static ApplicationState s;
  return s;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool IsWebAddress(std::string_view url) {
  auto sep = url.find("://");
  if (sep == std::string_view::npos || sep + 3 >= url.size()) return false;
  // A host must follow the scheme, and a blank or control character inside is no address a
  // browser should be handed.
  if (url[sep + 3] == '/') return false;
  for (char c : url)
    if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c))) return false;
  // Lowercased in a copy for the comparison; the address itself is passed on with its own letter
  // case.
  std::string scheme(url.substr(0, sep));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "http" || scheme == "https";
}
}  // namespace

const char* ToString(NetworkReachability r) {
  switch (r) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  // Reached only for a value outside the enum, such as one made by a cast.
  return "NotReachable";
}

void Application::SetPlatformHooks(PlatformHooks hooks) { State().hooks = std::move(hooks); }

void Application::Quit() {
  State().quitting = true;
  if (State().hooks.quit) State().hooks.quit();
}

bool Application::isQuitting() { return State().quitting; }

bool Application::OpenURL(std::string_view url) {
  std::string_view address = Trim(url);
  if (address.empty()) {
    Debug::LogWarning("Application.OpenURL: the address is empty; nothing opened.");
    return false;
  }
  if (!IsWebAddress(address)) {
    Debug::LogWarning("Application.OpenURL refused \"" + std::string(address) + "\": only http and https addresses open.");
    return false;
  }
  ApplicationState& s = State();
  // Recorded before the hook runs, so the count and the last address include those the platform
  // then fails to open. Refused addresses never get this far.
  s.lastURL = std::string(address);
  ++s.urlCount;
  return s.hooks.openURL ? s.hooks.openURL(s.lastURL) : true;
}

const std::string& Application::lastOpenedURL() { return State().lastURL; }
int Application::openedURLCount() { return State().urlCount; }

NetworkReachability Application::internetReachability() {
  return State().offline ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork;
}
void Application::SetOfflineMode(bool offline) { State().offline = offline; }
bool Application::offlineMode() { return State().offline; }

void Application::NotifyPause(bool paused) {
  if (State().paused == paused) return;
  // Set before the callbacks, so isPaused() already gives the new answer inside them.
  State().paused = paused;
  World* world = World::CurrentOrNull();
  if (world) {
    // Fingers and keys do not come back with the app; let go of them rather than leave a
    // joystick held.
    if (paused)
      if (InputSystem* input = world->FindSystem<InputSystem>()) input->ReleaseAll();
    world->SendApplicationPause(paused);
  }
  // After the callbacks, so what they write is saved too.
  if (paused) PlayerPrefs::Save();
}

bool Application::isPaused() { return State().paused; }

const std::string& Application::launchURL() { return State().launchURL; }

void Application::SetLaunchURL(std::string url) {
  State().launchURL = std::move(url);
  State().launchURLTaken = false;
}

std::string Application::TakeLaunchURL() {
  if (State().launchURLTaken) return {};
  // Only the flag changes: launchURL() still returns the address afterwards, and SetLaunchURL
  // makes it available to take again.
  State().launchURLTaken = true;
  return State().launchURL;
}

int Application::targetFrameRate() { return State().targetFrameRate; }
// Zero and negative rates become -1, so 60 stays 60 and 0 means the platform default.
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps > 0 ? fps : -1; }

const std::string& Application::platform() { return State().platform; }
void Application::SetPlatform(std::string name) { State().platform = std::move(name); }

// The platform name goes back to "Linux" and the frame rate to -1 as well. References handed out
// earlier stay bound to the same strings, whose contents change.
void Application::Reset() { State() = ApplicationState{}; }

}  // namespace rr
