// The ad network's settings (--ads) as any text: Apply takes all of it or changes nothing and
// says why; what it takes stays within the documented ranges; the window's test ad shows and
// counts down under them; and the game, its menu played by the soak bot under them, keeps
// every invariant (one watched video pays one reward, whatever the network reports).
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "fuzz/fuzz_support.h"
#include "runtime/run_options.h"
#include "runtime/test_ad_presenter.h"
#include "sdk/ad_network_settings.h"
#include "sdk/simulated_ad_network.h"

namespace rr {
namespace {

std::string Describe(const AdNetworkSettings& s) {
  std::ostringstream o;
  o << s.seed << ' ' << s.testDevice << ' ' << s.initLatency << ' ' << static_cast<int>(s.rewardOrder) << ' '
    << s.rewardReports << ' ' << s.adSeconds << ' ' << static_cast<int>(s.defaultAnswer) << ' ' << s.pauseApp << ' '
    << s.bridgeThrows << ' ' << s.deviceId << ' ' << static_cast<int>(s.consentRegion) << ' ' << s.consentUpdateFails
    << ' ' << s.consentFormFails << ' ' << s.consentShowFails << ' ' << static_cast<int>(s.attribution) << ' '
    << s.attributionCode;
  for (const AdFormatSettings& f : s.formats)
    o << " | " << f.fillRate << ' ' << f.loadLatency << ' ' << f.noFillWeight << ' ' << f.timeoutWeight << ' '
      << f.offlineWeight << ' ' << f.allNetworksFailedWeight;
  return o.str();
}

bool Within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

void InRange(const AdNetworkSettings& s) {
  constexpr float kAny = 3.4e38f;
  bool ok = Within(s.initLatency, 0, kAny) && Within(s.adSeconds, 0, kAny) && s.rewardReports >= 0 &&
            s.rewardReports <= 3 && !s.deviceId.empty();
  for (const AdFormatSettings& f : s.formats)
    ok = ok && Within(f.fillRate, 0, 1) && Within(f.loadLatency, 0, kAny) && Within(f.noFillWeight, 0, kAny) &&
         Within(f.timeoutWeight, 0, kAny) && Within(f.offlineWeight, 0, kAny) &&
         Within(f.allNetworksFailedWeight, 0, kAny);
  if (!ok) fuzz::Fail("settings taken outside their ranges: " + Describe(s));
}

// Each full-screen format loaded and shown on the window's test ad, answered from the input.
void ShowsOnTheTestAd(const AdNetworkSettings& s, std::uint32_t answers) {
  LogCapture quiet;
  Application::Reset();
  {
    World world;
    SimulatedAdNetwork& net = world.System<SimulatedAdNetwork>();
    net.SetSettings(s);
    auto presenter = std::make_shared<TestAdPresenter>();
    net.SetPresenter(presenter);
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
      net.Load(format, "fuzz-unit", nullptr);
      for (int i = 0; i < 20 && !net.IsReady(format, "fuzz-unit"); ++i) world.Tick(0.25f);
      if (!net.IsReady(format, "fuzz-unit")) continue;
      net.Show(format, "fuzz-unit", {});
      for (int i = 0; i < 40 && net.isShowingFullScreenAd(); ++i) {
        if (i == 10 + static_cast<int>(answers % 20)) presenter->Answer(static_cast<script::Ad::Answer>(answers / 20 % 3));
        world.Tick(0.25f);
      }
      answers /= 60;
    }
  }
  Application::Reset();
}

}  // namespace
}  // namespace rr

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rr;
  const std::string text(reinterpret_cast<const char*>(data), size);
  AdNetworkSettings settings;
  const std::string before = Describe(settings);
  std::string error;
  if (!settings.Apply(text, &error)) {
    if (Describe(settings) != before) fuzz::Fail("refused settings changed something");
    if (error.empty()) fuzz::Fail("settings refused without a reason");
    return 0;
  }
  InRange(settings);
  const std::uint32_t seed = fuzz::SeedOf(data, size);
  ShowsOnTheTestAd(settings, seed);
  fuzz::Play play;
  play.scene = "MainMenu";
  play.seed = seed;
  play.seconds = 20;
  play.ads = text;
  if (const int status = fuzz::PlayWithBot(play); status != kExitOk)
    fuzz::Fail("the menu under these settings ended with exit " + std::to_string(status) + " (rotraid --bot " +
               std::to_string(seed) + " --scene MainMenu --seconds 20 --dt 0.0333333 --now 2027-01-01 --ads '" + text +
               "')");
  return 0;
}
