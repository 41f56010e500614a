#include "runtime/browser_runtime.h"

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <emscripten.h>

#include "engine/platform/application.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/player_prefs.h"
#include "runtime/desktop_runtime.h"
#include "runtime/state_dump.h"

namespace rr {
namespace {

// Notices store flushes by the store's files changing: the database and its write-ahead log.
class StoreWatch {
 public:
  void Reset(const std::filesystem::path& directory) {
    const std::string base = (directory / PlayerPrefs::FileName).string();
    files_ = {base, base + "-wal", base + "-shm"};
    Changed();
  }
  bool Changed() {
    bool changed = false;
    for (std::size_t i = 0; i < files_.size(); ++i) {
      struct stat st {};
      const Mark now = stat(files_[i].c_str(), &st) == 0 ? Mark{st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec}
                                                         : Mark{};
      if (!(now == marks_[i])) changed = true;
      marks_[i] = now;
    }
    return changed;
  }

 private:
  struct Mark {
    long long size = -1, seconds = 0, nanoseconds = 0;
    bool operator==(const Mark&) const = default;
  };
  std::array<std::string, 3> files_;
  std::array<Mark, 3> marks_;
};

struct Page {
  DesktopRuntime runtime;
  StoreWatch store;
  bool running = false, firstFrame = true;
};
Page* page = nullptr;

void SyncStore() {
  // Copies MEMFS to IndexedDB in one transaction; the page queues a sync asked for while one runs.
  EM_ASM({ if (Module.syncStore) Module.syncStore(); });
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
  if (page->store.Changed()) SyncStore();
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
  page->store.Reset(DataDirectory::Get());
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
  if (rr::page->store.Changed()) rr::SyncStore();
}

}  // extern "C"
