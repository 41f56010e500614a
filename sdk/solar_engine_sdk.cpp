/*
 * Answers attribution SDK calls from settings, using the ad network's queue for the delay. PreInit
 * stores the key that Init compares with its own, and a successful start sends the attribution
 * answer and then the links kept in pendingLinks_. Once initialized_ is set, HandleDeepLinkUrl
 * posts links directly; both routes end in DeliverDeepLink, which looks up the handler only then.
 */
#include "sdk/solar_engine_sdk.h"

#include "engine/core/world.h"
#include "sdk/sdk_bridge_error.h"
#include "sdk/simulated_ad_network.h"

namespace rr {

namespace SolarEngine {

void Analytics::deeplinkCompletionHandler(DeeplinkCallback handler) {
  SolarEngineSdk::Get().SetDeeplinkHandler(std::move(handler));
}
void Analytics::handleDeepLinkUrl(const std::string& url) { SolarEngineSdk::Get().HandleDeepLinkUrl(url); }
void Analytics::preInitSeSdk(const std::string& appKey) { SolarEngineSdk::Get().PreInit(appKey); }
void Analytics::initSeSdk(const std::string& appKey, const Config& config) {
  SolarEngineSdk::Get().Init(appKey, config);
}

}  // namespace SolarEngine

SolarEngineSdk::SolarEngineSdk(World& world) : network_(world.System<SimulatedAdNetwork>()) {}

SolarEngineSdk& SolarEngineSdk::Get() { return World::Current().System<SolarEngineSdk>(); }

// The four entry points call this first, so a call that throws is not recorded and changes no
// state.
void SolarEngineSdk::CheckBridge(const char* call) const {
  if (network_.settings().bridgeThrows) throw SdkBridgeError(call);
}

void SolarEngineSdk::SetDeeplinkHandler(SolarEngine::DeeplinkCallback handler) {
  CheckBridge("Analytics.deeplinkCompletionHandler");
  calls_.push_back("deeplinkCompletionHandler");
  deeplinkHandler_ = std::move(handler);
}

void SolarEngineSdk::HandleDeepLinkUrl(const std::string& url) {
  CheckBridge("Analytics.handleDeepLinkUrl");
  calls_.push_back("handleDeepLinkUrl");
  urls_.push_back(url);
  if (url.empty()) return;
  if (initialized_)
    network_.Post(network_.settings().initLatency, [this, url] { DeliverDeepLink(url); });
  else
    pendingLinks_.push_back(url);
}

void SolarEngineSdk::PreInit(const std::string& appKey) {
  CheckBridge("Analytics.preInitSeSdk");
  calls_.push_back("preInitSeSdk");
  preInitKey_ = appKey;
  preInitialised_ = true;
}

void SolarEngineSdk::Init(const std::string& appKey, const SolarEngine::Config& config) {
  CheckBridge("Analytics.initSeSdk");
  calls_.push_back("initSeSdk");
  initKey_ = appKey;
  config_ = config;
  // Decided at the time of the call, so a PreInit made during the latency comes too late. The
  // empty key is tested first and gives 1001; key b after PreInit with key a gives 1002.
  const int code = appKey.empty()                                   ? SolarEngine::kInitEmptyAppKey
                   : !preInitialised_ || preInitKey_ != appKey ? SolarEngine::kInitNotPreInitialised
                                                                    : SolarEngine::kInitOk;
  network_.Post(network_.settings().initLatency, [this, code, init = config.initCompletedCallback,
                                                  attribution = config.attributionCallback] {
    if (init) init(code);
    // Waiting links stay in pendingLinks_ after a failed start, for a later Init that succeeds.
    if (code != SolarEngine::kInitOk) return;
    // On a first start this is set after init has run, so a link handed over inside init still
    // joins the batch sent below.
    initialized_ = true;
    if (attribution) {
      SolarEngineMap entries;
      if (network_.settings().attribution == AttributionAnswer::Organic)
        entries = {{"attribution_type", "organic"}, {"channel_name", "Organic"}};
      const bool null = network_.settings().attribution == AttributionAnswer::Null;
      attribution(network_.settings().attributionCode, null ? nullptr : &entries);
    }
    for (const std::string& url : std::exchange(pendingLinks_, {})) DeliverDeepLink(url);
  });
}

void SolarEngineSdk::DeliverDeepLink(const std::string& url) {
  if (!deeplinkHandler_) return;
  auto [code, data] = Resolve(url);
  // The map lives only for this call, so a handler that needs it later must copy it.
  deeplinkHandler_(code, data ? &*data : nullptr);
}

std::pair<int, std::optional<SolarEngineMap>> SolarEngineSdk::Resolve(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos || scheme == 0) return {SolarEngine::kDeeplinkUnresolved, std::nullopt};
  SolarEngineMap data{{"url", url}};
  const std::size_t query = url.find('?', scheme);
  if (query != std::string::npos) {
    std::size_t start = query + 1;
    while (start <= url.size()) {
      std::size_t end = url.find('&', start);
      if (end == std::string::npos) end = url.size();
      const std::string pair = url.substr(start, end - start);
      if (!pair.empty()) {
        const std::size_t eq = pair.find('=');
        data.emplace_back(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
      }
      start = end + 1;
    }
  }
  return {SolarEngine::kDeeplinkOk, std::move(data)};
}

}  // namespace rr
