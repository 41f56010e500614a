#pragma once
// The game in an SDL2 window: resizable, 1480 x 720 by default, high-DPI aware, vsync on.
// F11 toggles full screen, F1 the developer overlay. The loop feeds input, ticks the world
// with the real frame time (or --dt), draws, and paces itself to the display without drift.
// A script, a dump, a screenshot and a run length work as in the headless runner.
//
// Run drives the loop itself; a host with a loop of its own (the browser's) calls Start once,
// Frame once per frame until it returns false, then End.
#include <memory>

#include "runtime/run_options.h"
#include "runtime/shader_program.h"

namespace rr {

class World;

class DesktopRuntime {
 public:
  static int Run(const RunOptions& options, int firstSceneIndex);

  DesktopRuntime();
  ~DesktopRuntime();
  DesktopRuntime(const DesktopRuntime&) = delete;
  DesktopRuntime& operator=(const DesktopRuntime&) = delete;

  // Opens the window with a context of the flavour and starts the session. False when the run
  // cannot start; End then returns the exit status and prints nothing more.
  bool Start(const RunOptions& options, int firstSceneIndex, GlFlavour flavour = GlFlavour::DesktopCore);
  // Events, script, tick and draw of one frame. False once the run is over (quit, the script's
  // end, the run length, an error).
  bool Frame();
  // The closing screenshot and dump, the session's end and the summary line; the exit status.
  int End();

  // The running session's world; null before Start.
  World* world();

 private:
  struct State;
  // Sleeps to the next frame's deadline when the display does not pace the loop.
  void Pace();
  std::unique_ptr<State> s_;
};

}  // namespace rr
