#pragma once
// The HUD of the play mode that is loaded, as screens outside the mode reach it: pause and
// resume the run, go home to the menu, restart. A mode's HUD registers its actions when it is
// created; the entry ends with its owner, so the menu (which has no mode HUD) sees none and
// every call there does nothing.
//
//   ModeHud::Register(*this, {.setPaused = [this](bool p) { SetGameState(...); }, ...});
#include <functional>

namespace rr {

class Object;

class ModeHud {
 public:
  struct Actions {
    std::function<void(bool paused)> setPaused;
    std::function<void()> home;
    std::function<void()> restart;
  };

  ModeHud() = delete;

  // Registering again (by the same or another owner) replaces the entry: one mode is loaded.
  static void Register(const Object& owner, Actions actions);
  static void Unregister(const Object& owner);
  // A registered HUD whose owner is alive.
  static bool Exists();
  // Each is false, and does nothing, when no HUD exists or it lacks that action.
  static bool SetPaused(bool paused);
  static bool Home();
  static bool Restart();
};

}  // namespace rr
