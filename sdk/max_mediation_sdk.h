#pragma once
// Stand-in for the AppLovin MAX mediation SDK: start-up, interstitials and rewarded videos over
// the simulated ad network. Only the calls and events the game's ad service relies on:
//
//   sdkInitialized                       once, when the SDK has started
//   Load / Is...Ready / Show             per format, by ad unit id
//   interstitial: loaded, loadFailed, displayed, clicked, hidden, displayFailed, revenuePaid
//   rewarded:     the same, plus receivedReward
//
// Exactly one loaded or loadFailed follows each load; displayed then hidden, or displayFailed,
// follow each show. Every event carries the ad unit id and arrives on the main thread from the
// network's pump, never inside the call. With bridge_throws=1 every call throws SdkBridgeError.
// One SDK per world (each test gets a fresh one); Get() reaches the current world's.
#include <string>

#include "engine/core/world_system.h"
#include "engine/core/signal.h"

namespace rr {

class World;
class SimulatedAdNetwork;

struct MaxSdkConfiguration {
  bool isTestDevice = false;
};

struct MaxAdInfo {
  std::string adUnitId;
  std::string creativeIdentifier;
  std::string networkName;
  double revenue = 0;  // US dollars
};

struct MaxErrorInfo {
  int code = 0;  // AdErrorCode
  std::string message;
};

struct MaxReward {
  std::string label;
  int amount = 0;
};

class MaxMediationSdk : public WorldSystem {
 public:
  using AdEvent = Signal<const std::string&, const MaxAdInfo&>;
  using LoadFailedEvent = Signal<const std::string&, const MaxErrorInfo&>;
  using DisplayFailedEvent = Signal<const std::string&, const MaxErrorInfo&, const MaxAdInfo&>;
  using RewardEvent = Signal<const std::string&, const MaxReward&, const MaxAdInfo&>;

  // What one ad format reports; rewarded videos also hand out rewards.
  struct InterstitialEvents {
    AdEvent loaded;
    LoadFailedEvent loadFailed;
    AdEvent displayed;
    AdEvent clicked;
    AdEvent hidden;
    DisplayFailedEvent displayFailed;
    AdEvent revenuePaid;
  };
  struct RewardedEvents : InterstitialEvents {
    RewardEvent receivedReward;
  };

  explicit MaxMediationSdk(World& world);
  static MaxMediationSdk& Get();

  Signal<const MaxSdkConfiguration&> sdkInitialized;
  InterstitialEvents interstitial;
  RewardedEvents rewarded;

  // Starts the SDK; sdkInitialized follows after the network's init latency. Later calls do
  // nothing more (they are counted).
  void InitializeSdk();
  bool isInitialized() const { return initialized_; }

  void LoadInterstitial(const std::string& adUnitId);
  bool IsInterstitialReady(const std::string& adUnitId);
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                        const std::string& customData = {});

  void LoadRewardedAd(const std::string& adUnitId);
  bool IsRewardedAdReady(const std::string& adUnitId);
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                      const std::string& customData = {});

  // How often start-up was asked for.
  int initializeRequests() const { return initializeRequests_; }

 private:
  void CheckBridge(const char* call) const;
  SimulatedAdNetwork& network_;
  int initializeRequests_ = 0;
  bool initializing_ = false;
  bool initialized_ = false;
};

}  // namespace rr
