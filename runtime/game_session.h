#pragma once
// One run of the game, window or headless: the world, the preference store in its data
// directory, the seed, the ad network settings and the first scene. Ends the run the way the
// platform would: OnApplicationQuit, then the store is saved and closed.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "runtime/run_options.h"

namespace rr {

class GameSession {
 public:
  GameSession();
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // False (and *error says why) for settings that cannot be used; nothing is built then.
  bool Start(const RunOptions& options, int firstSceneIndex, int screenWidth, int screenHeight,
             std::string* error);
  void Tick(float frameSeconds) { world_->Tick(frameSeconds); }
  // OnApplicationQuit and the store's last save; the destructor does it when not called.
  void End();

  World& world() { return *world_; }
  // Application::Quit was called.
  bool quitRequested() const { return quitRequested_; }
  const std::filesystem::path& dataDirectory() const { return dataDirectory_; }

 private:
  std::unique_ptr<World> world_;
  std::filesystem::path dataDirectory_;
  std::filesystem::path temporaryDirectory_;  // removed at the end
  bool started_ = false, ended_ = false;
  bool quitRequested_ = false;
};

}  // namespace rr
