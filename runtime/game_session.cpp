/*
 * Sets up the process-wide services for one run, owns the world that plays it, and takes them down
 * again. Start chooses the data directory, seeds the random numbers, and sets the application,
 * screen and clock before it opens the preferences and activates the first scene. End does its
 * work once, after a successful Start. The destructor calls it too, then drops the world and any
 * temporary directory.
 */
#include "runtime/game_session.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <system_error>

#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/application.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/platform/wall_clock.h"
#include "runtime/ad_setup.h"
#include "runtime/test_banner_overlay.h"

namespace rr {
namespace {

// Directory names look like rotraid-run-4321-aB3xYz. The sweep parses what MakeTemporaryDirectory
// builds, so the two must change together.
constexpr std::string_view kRunDirectoryPrefix = "rotraid-run-";

// A run that dies (killed, aborted) leaves its temporary directory behind; the directory's
// name holds its process id, so the next run removes those of processes that are gone.
void SweepDeadRunDirectories(const std::filesystem::path& base) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kRunDirectoryPrefix)) continue;
    const std::string_view rest = std::string_view(name).substr(kRunDirectoryPrefix.size());
    long pid = 0;
    const auto parsed = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    // Digits must be followed by '-'. A pid of zero or less is refused because kill would take it
    // as a process group.
    if (parsed.ec != std::errc() || parsed.ptr == rest.data() || *parsed.ptr != '-' || pid <= 0) continue;
    struct stat info {};
    // lstat does not follow links, so a link with a matching name is left alone, as are other
    // users' directories.
    if (lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) continue;
    // Signal 0 delivers nothing and only tests that the process exists. EPERM means it exists
    // under another user, so ESRCH alone counts as gone.
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

std::filesystem::path MakeTemporaryDirectory(std::string* error) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  SweepDeadRunDirectories(base);
  std::string pattern = (base / (std::string(kRunDirectoryPrefix) + std::to_string(getpid()) + "-XXXXXX")).string();
  // mkdtemp creates the directory and writes the final name over the X's in pattern, which is then
  // returned.
  if (!mkdtemp(pattern.data())) {
    if (error) *error = "cannot make a temporary data directory under " + base.string();
    return {};
  }
  return pattern;
}

}  // namespace

GameSession::GameSession() : world_(std::make_unique<World>()) { world_->MakeCurrent(); }

GameSession::~GameSession() {
  // The order matters: End still uses the world and the open preferences, so the directory goes
  // last. It is removed even when Start failed after making it.
  End();
  world_.reset();
  if (!temporaryDirectory_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(temporaryDirectory_, ec);
  }
}

bool GameSession::Start(const RunOptions& options, int firstSceneIndex, int screenWidth, int screenHeight,
                        std::string* error) {
  world_->MakeCurrent();
  // A given directory wins even in a headless run, and it is not deleted afterwards.
  if (!options.dataDir.empty()) {
    dataDirectory_ = options.dataDir;
  } else if (options.headless) {
    // Headless runs start from an empty store so the same script always gives the same dump.
    temporaryDirectory_ = MakeTemporaryDirectory(error);
    if (temporaryDirectory_.empty()) return false;
    dataDirectory_ = temporaryDirectory_;
  } else {
    dataDirectory_ = DataDirectory::Default();
  }
  DataDirectory::Set(dataDirectory_);
  std::string why;
  if (!DataDirectory::Create(&why)) {
    if (error) *error = "data directory " + dataDirectory_.string() + ": " + why;
    return false;
  }
  if (!ConfigureAds(options, error)) return false;

  // An explicit seed wins; otherwise headless runs use 1 so they repeat, and windowed runs take
  // the low 32 bits of the clock.
  const std::uint32_t seed = options.seed ? *options.seed
                             : options.headless
                                 ? 1u
                                 : static_cast<std::uint32_t>(
                                       std::chrono::steady_clock::now().time_since_epoch().count());
  Random::InitState(seed);

  Application::Reset();
  Application::SetPlatform("Linux");
  Application::SetOfflineMode(options.offline);
  // The hook holds this, so End must clear the hooks before the session goes away.
  Application::SetPlatformHooks({[this] { quitRequested_ = true; }, {}});
  Screen::SetSize(screenWidth, screenHeight);
  if (options.now)
    WallClock::Set(*options.now);
  else
    WallClock::UseSystemClock();
  // Needs the directory created above, and comes before the first scene so that its objects can
  // read saved values.
  PlayerPrefs::Open(dataDirectory_);
  Application::SetLaunchURL(options.deeplink);

  world_->System<TestBannerOverlay>();
  started_ = true;
  world_->scenes().Activate(firstSceneIndex);
  return true;
}

void GameSession::End() {
  if (!started_ || ended_) return;
  ended_ = true;
  world_->MakeCurrent();
  // Sent while the preferences are still open, so quit handlers can store values before Close.
  world_->SendApplicationQuit();
  PlayerPrefs::Close();
  Application::SetPlatformHooks({});
}

}  // namespace rr
