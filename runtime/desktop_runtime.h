#pragma once
// The game in an SDL2 window: resizable, 1480 x 720 by default, high-DPI aware, vsync on.
// F11 toggles full screen, F1 the developer overlay. The loop feeds input, ticks the world
// with the real frame time (or --dt), draws, and paces itself to the display without drift.
// A script, a dump, a screenshot and a run length work as in the headless runner.
#include "runtime/run_options.h"

namespace rr {

class DesktopRuntime {
 public:
  static int Run(const RunOptions& options, int firstSceneIndex);
};

}  // namespace rr
