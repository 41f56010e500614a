/*
 * Turns calls made by ad unit id into requests on the simulated ad network, and the network's
 * answers into signals. Load, ready and show calls pass the bridge check before they reach the
 * network, and loads and shows bring handlers that emit on the interstitial or rewarded event set.
 * Those handlers refer to sets inside this object, so it must outlive the loads and shows in
 * flight.
 */
#include "sdk/max_mediation_sdk.h"

#include "engine/core/world.h"
#include "sdk/ad_error_code.h"
#include "sdk/sdk_bridge_error.h"
#include "sdk/simulated_ad_network.h"

namespace rr {
namespace {

MaxAdInfo InfoOf(const AdImpression& ad) { return {ad.adUnitId, ad.creativeId, ad.networkName, ad.revenue}; }
MaxErrorInfo ErrorOf(int code) { return {code, std::string(AdErrorCode::Message(code))}; }

// Covers the events both formats share, so rewarded videos pass their set as the base type. The
// handlers hold a reference to e, so a receiver connected after the show call is still reached.
SimulatedAdNetwork::ShowHandlers HandlersFor(MaxMediationSdk::InterstitialEvents& e) {
  SimulatedAdNetwork::ShowHandlers h;
  h.displayed = [&e](const AdImpression& ad) { e.displayed.Emit(ad.adUnitId, InfoOf(ad)); };
  h.clicked = [&e](const AdImpression& ad) { e.clicked.Emit(ad.adUnitId, InfoOf(ad)); };
  h.revenuePaid = [&e](const AdImpression& ad) { e.revenuePaid.Emit(ad.adUnitId, InfoOf(ad)); };
  h.hidden = [&e](const AdImpression& ad) { e.hidden.Emit(ad.adUnitId, InfoOf(ad)); };
  h.displayFailed = [&e](int code, const AdImpression& ad) {
    e.displayFailed.Emit(ad.adUnitId, ErrorOf(code), InfoOf(ad));
  };
  return h;
}

std::function<void(const AdLoadResult&)> LoadResultTo(MaxMediationSdk::InterstitialEvents& e) {
  return [&e](const AdLoadResult& r) {
    // A failed load must carry the ad unit id in r.ad too, as loadFailed names the unit by it.
    if (r.filled)
      e.loaded.Emit(r.ad.adUnitId, InfoOf(r.ad));
    else
      e.loadFailed.Emit(r.ad.adUnitId, ErrorOf(r.errorCode));
  };
}

}  // namespace

MaxMediationSdk::MaxMediationSdk(World& world) : network_(world.System<SimulatedAdNetwork>()) {}

MaxMediationSdk& MaxMediationSdk::Get() { return World::Current().System<MaxMediationSdk>(); }

void MaxMediationSdk::CheckBridge(const char* call) const {
  if (network_.settings().bridgeThrows) throw SdkBridgeError(call);
}

void MaxMediationSdk::InitializeSdk() {
  // Counted before the bridge check, so a request that throws still counts.
  ++initializeRequests_;
  CheckBridge("InitializeSdk");
  // A repeat call during or after start-up posts nothing, which keeps sdkInitialized to a single
  // emit.
  if (initializing_ || initialized_) return;
  initializing_ = true;
  network_.Post(network_.settings().initLatency, [this] {
    // Both flags change before the emit, so a receiver that asks isInitialized is told true.
    initializing_ = false;
    initialized_ = true;
    sdkInitialized.Emit(MaxSdkConfiguration{network_.settings().testDevice});
  });
}

void MaxMediationSdk::LoadInterstitial(const std::string& adUnitId) {
  CheckBridge("LoadInterstitial");
  network_.Load(AdFormat::Interstitial, adUnitId, LoadResultTo(interstitial));
}

bool MaxMediationSdk::IsInterstitialReady(const std::string& adUnitId) {
  CheckBridge("IsInterstitialReady");
  return network_.IsReady(AdFormat::Interstitial, adUnitId);
}

void MaxMediationSdk::ShowInterstitial(const std::string& adUnitId, const std::string&, const std::string&) {
  CheckBridge("ShowInterstitial");
  network_.Show(AdFormat::Interstitial, adUnitId, HandlersFor(interstitial));
}

void MaxMediationSdk::LoadRewardedAd(const std::string& adUnitId) {
  CheckBridge("LoadRewardedAd");
  network_.Load(AdFormat::Rewarded, adUnitId, LoadResultTo(rewarded));
}

bool MaxMediationSdk::IsRewardedAdReady(const std::string& adUnitId) {
  CheckBridge("IsRewardedAdReady");
  return network_.IsReady(AdFormat::Rewarded, adUnitId);
}

void MaxMediationSdk::ShowRewardedAd(const std::string& adUnitId, const std::string&, const std::string&) {
  CheckBridge("ShowRewardedAd");
  SimulatedAdNetwork::ShowHandlers h = HandlersFor(rewarded);
  // Added to the shared handlers because only the rewarded set has receivedReward. The reward is 1
  // "Reward" whatever the ad unit.
  h.rewarded = [this](const AdImpression& ad) {
    rewarded.receivedReward.Emit(ad.adUnitId, MaxReward{"Reward", 1}, InfoOf(ad));
  };
  network_.Show(AdFormat::Rewarded, adUnitId, std::move(h));
}

}  // namespace rr
