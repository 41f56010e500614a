// rotraid's command line as any bytes, one argument per NUL-separated piece: ParseCommandLine
// takes it or says why not, and what it takes is what main() and the runner can act on before
// the first frame (a scene to look up, a length to count, ads settings, a clock, a deep link).
#include <cmath>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/platform/wall_clock.h"
#include "fuzz/fuzz_support.h"
#include "runtime/script_player.h"
#include "scenes/scene_registry.h"
#include "sdk/ad_network_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rr;
  std::vector<std::string> args{"rotraid"};
  std::string arg;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(std::move(arg));
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  if (size > 0) args.push_back(std::move(arg));
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);

  std::string error;
  const auto cl = ParseCommandLine(static_cast<int>(args.size()), argv.data(), &error);
  if (!cl) {
    if (error.empty()) fuzz::Fail("a command line refused without a reason");
    return 0;
  }
  const RunOptions& o = cl->options;
  FindScene(o.scene);
  const float dt = o.dt.value_or(RunOptions::kDefaultDt);
  if (!(dt > 0 && dt <= 1)) fuzz::Fail("a frame time the runner cannot step");
  if (o.seconds) {
    if (!std::isfinite(*o.seconds) || *o.seconds < 0) fuzz::Fail("a run length that is no length");
    if (auto frames = FramesFor(*o.seconds, dt); frames && (*frames < 0 || *frames > kMaxRunFrames))
      fuzz::Fail("a run length past what the runner counts");
  }
  if (o.frames && *o.frames < 0) fuzz::Fail("a negative number of frames");
  if (o.now && WallClock::ParseIso8601(WallClock::FormatIso8601(*o.now)) != *o.now)
    fuzz::Fail("--now does not read back as itself");
  if (o.bot && (!o.headless || !o.scriptFile.empty())) fuzz::Fail("a bot run with a window or a script");
  AdNetworkSettings ads;
  ads.Apply(o.ads);
  return 0;
}
