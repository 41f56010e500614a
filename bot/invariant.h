#pragma once
// One rule of the game that holds however it is played, checked by the soak bot while it plays.
// A check returns empty while the rule holds, else what broke it ("rot Rot3 is in slot A and
// carried by Guard2").
#include <string>
#include <string_view>

namespace rr {

class World;

namespace bot {

// Where the bot's play stands when a check runs.
struct PlayClock {
  double time = 0;        // game time since the run began (scaled)
  double sceneTime = 0;   // game time since the scene was built
  std::string scene;      // the active scene's name
  int sceneLoads = 0;     // scenes built since the run began
};

class Invariant {
 public:
  virtual ~Invariant() = default;
  virtual std::string_view name() const = 0;
  // A new scene was built: what was counted in the one before is gone.
  virtual void SceneLoaded(World&, const PlayClock&) {}
  // After every frame; keep it cheap when nothing happened.
  virtual std::string AfterFrame(World&, const PlayClock&) { return {}; }
  // Once a second of game time.
  virtual std::string EverySecond(World&, const PlayClock&) { return {}; }
};

}  // namespace bot
}  // namespace rr
