// rotraid: the game in a window, or the headless runner (see --help).
#include <cstdio>

#include "app/command_line.h"
#include "bot/soak_bot.h"
#include "game/foundation/input_system_simulator.h"
#include "runtime/desktop_runtime.h"
#ifdef __EMSCRIPTEN__
#include "runtime/browser_runtime.h"
#endif
#include "runtime/headless_runner.h"
#include "runtime/widget_actions.h"
#include "scenes/common/content_check.h"
#include "scenes/common/layout_json.h"
#include "scenes/scene_registry.h"
#include "scenes/test/test_scenes.h"

// Everything that can refuse the run comes first: the command line, the scene, then the content.
// Each of these prints its reason to stderr and returns kExitBadInput before a runtime has
// started.
int main(int argc, char** argv) {
  std::string error;
  auto cl = rr::ParseCommandLine(argc, argv, &error);
  if (!cl) {
    std::fprintf(stderr, "rotraid: %s\n", error.c_str());
    return rr::kExitBadInput;
  }
  // Reached only when the whole command line parsed, so --help next to an unknown option still
  // ends as bad input.
  if (cl->help) {
    std::fputs(rr::UsageText(), stdout);
    return rr::kExitOk;
  }
  rr::RegisterScenes();
  rr::SetRunnerBotFactory([](rr::ScriptHost& host, std::uint32_t seed) -> std::unique_ptr<rr::RunnerBot> {
    return std::make_unique<rr::bot::SoakBot>(host, seed);
  });
  rr::SetVirtualAxisSetter([](std::string_view name, float value) { rr::InputSystemSimulator::SetAxis(name, value); });

  // Refers into cl, which lives until main returns and so outlasts the run.
  const rr::RunOptions& o = cl->options;
  int scene = rr::DefaultSceneIndex();
  if (!o.scene.empty()) {
    scene = rr::FindScene(o.scene);
    if (scene < 0) {
      std::fprintf(stderr, "rotraid: no scene '%s' in the build list; the scenes are:\n", o.scene.c_str());
      for (const rr::SceneEntry& e : rr::SceneList()) std::fprintf(stderr, "  %d %s\n", e.buildIndex, e.name.c_str());
      return rr::kExitBadInput;
    }
  } else if (scene == rr::kTestSceneIndex) {
    // Only a note: the run goes on. Asking for the test scene with --scene does not print it.
    std::fprintf(stderr, "rotraid: the game's scenes are not built yet; playing the runtime test scene\n");
  }
  if (!o.contentDir.empty() && !rr::layout::SetContentDirectory(o.contentDir, &error)) {
    std::fprintf(stderr, "rotraid: --content: %s\n", error.c_str());
    return rr::kExitBadInput;
  }
  // An empty text means no problem. This runs after --content has been applied and also when that
  // option was not given.
  if (const std::string problem = rr::ContentProblem(); !problem.empty()) {
    std::fprintf(stderr, "rotraid: %s\n", problem.c_str());
    return rr::kExitBadInput;
  }
#ifdef __EMSCRIPTEN__
  // In a browser build only headless runs get past this line.
  if (!o.headless) return rr::BrowserRuntime::Run(o, scene);
#endif
  return o.headless ? rr::HeadlessRunner::Run(o, scene) : rr::DesktopRuntime::Run(o, scene);
}
