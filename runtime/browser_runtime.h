#pragma once
// The game in a browser page (the WebAssembly build): the window runtime over the page's
// canvas with an OpenGL ES 3.0 (WebGL2) context, one frame per animation frame of the
// browser, never a loop of its own. The preference store lives on IndexedDB: the page loads
// it before main runs (runtime/web/page.js) and every store flush is copied back at the end
// of its frame, so a flush that reached IndexedDB survives a reload. A hidden page counts as
// an application pause, as a phone's home button does.
#include "runtime/run_options.h"

namespace rr {

class BrowserRuntime {
 public:
  // Starts the game and hands the frames to the browser; returns at once. The status is
  // reported to the page (Module.onRunEnd) when the run ends.
  static int Run(const RunOptions& options, int firstSceneIndex);
};

}  // namespace rr
