#include "runtime/browser_runtime.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <emscripten.h>

#include "engine/platform/application.h"
#include "runtime/desktop_runtime.h"
#include "runtime/state_dump.h"

namespace rr {
namespace {

struct Page {
  DesktopRuntime runtime;
  bool running = false, firstFrame = true;
};
Page* page = nullptr;

// Copies the store's folder to IndexedDB in one transaction when a file in it changed since the
// last copy (the page keeps the files' sizes and millisecond write times); a copy asked for
// while one runs follows it.
void SyncStore() {
  EM_ASM({ if (Module.syncStoreIfChanged) Module.syncStoreIfChanged(); });
}

void EndRun() {
  page->running = false;
  emscripten_cancel_main_loop();
  const int status = page->runtime.End();
  SyncStore();
  EM_ASM({ if (Module.onRunEnd) Module.onRunEnd($0); }, status);
}

void Frame() {
  if (!page->running) return;
  if (!page->runtime.Frame()) {
    EndRun();
    return;
  }
  if (page->firstFrame) {
    page->firstFrame = false;
    EM_ASM({ Module.firstFrameAt = performance.now(); if (Module.onFirstFrame) Module.onFirstFrame(); });
  }
  SyncStore();
}

}  // namespace

int BrowserRuntime::Run(const RunOptions& options, int firstSceneIndex) {
  page = new Page();  // lives as long as the page: the browser owns the loop from here on
  if (!page->runtime.Start(options, firstSceneIndex, GlFlavour::Es3)) {
    const int status = page->runtime.End();
    EM_ASM({ if (Module.onRunEnd) Module.onRunEnd($0); }, status);
    return status;
  }
  page->running = true;
  // 0 frames a second: the browser's animation frames pace the loop. The last argument keeps
  // main from returning into code that would tear down what the frames use.
  emscripten_set_main_loop(Frame, 0, 1);
  return kExitOk;
}

}  // namespace rr

// Hooks for the page's script (window.rotraid in runtime/web/page.js).
extern "C" {

// The runner's JSON state dump of the running game; the caller frees it. Null when not running.
EMSCRIPTEN_KEEPALIVE char* rr_web_dump() {
  if (!rr::page || !rr::page->running || !rr::page->runtime.world()) return nullptr;
  const std::string json = rr::StateDumpJson(*rr::page->runtime.world());
  char* out = static_cast<char*>(std::malloc(json.size() + 1));
  if (out) std::memcpy(out, json.c_str(), json.size() + 1);
  return out;
}

// The page was hidden (another tab, the phone's home screen) or shown again.
EMSCRIPTEN_KEEPALIVE void rr_web_page_hidden(int hidden) {
  if (!rr::page || !rr::page->running) return;
  rr::Application::NotifyPause(hidden != 0);
  rr::SyncStore();
}

}  // extern "C"
