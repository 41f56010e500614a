#pragma once
// How the simulated ad network behaves. Everything here can be set from a "KEY=VALUE,..."
// text (the runtime's --ads option, tests):
//
//   seed=N                     random stream of the network (its own, so ads never shift gameplay)
//   test_device=0|1            a registered test device: every reachable load fills
//   init_latency=S             seconds until an SDK reports it has started
//   fill=R  latency=S          fill rate (0..1) and load latency (seconds) of every format
//   nofill=W timeout=W offline=W failed=W
//                              relative weights of the error an unfilled load reports
//                              (204, -1001, -1009, -5001), for every format
//   inter.fill=R  rewarded.latency=S  banner.timeout=W  appopen.nofill=W ...
//                              the same for one format (inter, rewarded, banner, appopen)
//   reward_order=before|after  the reward of a watched video arrives before or after its close
//   reward_reports=N           how often the SDK reports one earned reward (0..3; some report twice)
//   ad_seconds=S               countdown of a full-screen test ad
//   answer=watch|close|fail|wait  what the built-in presenter does when nothing told it otherwise
//   pause_app=0|1              a full-screen ad pauses the application while it is up
//   bridge_throws=0|1          every SDK call throws, as when the native bridge is missing
//   device_id=TEXT             the simulated phone's advertising id (test-device lists name it)
//   consent_region=eea|other   where the consent library places the phone
//   consent_error=0|1          the consent information update fails
//   consent_form=ok|fail       the consent form fails to load
//   consent_answer=consent|fail  what the user does with a shown consent form
//   attribution=organic|empty|null  the attribution answer's map: two entries, none, or no map
//   attribution_code=N         the attribution answer's code (0 is success)
//
// Booleans also read on/off and true/false. Latencies run on the world's unscaled time.
// Whether the internet is reachable is the platform's (Application, --offline): loads made
// while it is not fail with -1009.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/ad_format.h"

namespace rr {

struct AdFormatSettings {
  float fillRate = 1.0f;     // share of reachable loads that fill, 0..1
  float loadLatency = 0.5f;  // seconds from a load request to its result
  // Weights of the error reported by a load that does not fill. All zero reads as no fill.
  float noFillWeight = 1.0f;
  float timeoutWeight = 0.0f;
  float offlineWeight = 0.0f;
  float allNetworksFailedWeight = 0.0f;
};

enum class RewardOrder { BeforeHidden, AfterHidden };
enum class PresenterAnswer { Watch, Close, Fail, Wait };
enum class ConsentRegion { Other, EEA };
enum class AttributionAnswer { Organic, Empty, Null };

struct AdNetworkSettings {
  std::uint32_t seed = 1;
  bool testDevice = false;
  float initLatency = 0.5f;
  std::array<AdFormatSettings, AdFormatCount> formats{};
  RewardOrder rewardOrder = RewardOrder::BeforeHidden;
  int rewardReports = 1;
  float adSeconds = 5.0f;
  PresenterAnswer defaultAnswer = PresenterAnswer::Watch;
  bool pauseApp = true;
  bool bridgeThrows = false;
  std::string deviceId = "sim-device-0001";
  ConsentRegion consentRegion = ConsentRegion::Other;
  bool consentUpdateFails = false;
  bool consentFormFails = false;
  bool consentShowFails = false;
  AttributionAnswer attribution = AttributionAnswer::Organic;
  int attributionCode = 0;

  AdFormatSettings& format(AdFormat f) { return formats[static_cast<std::size_t>(f)]; }
  const AdFormatSettings& format(AdFormat f) const { return formats[static_cast<std::size_t>(f)]; }

  // Applies the pairs left to right. On the first bad pair nothing is changed, false is
  // returned and error (when given) names the pair and why. An empty text changes nothing.
  bool Apply(std::string_view text, std::string* error = nullptr);
};

}  // namespace rr
