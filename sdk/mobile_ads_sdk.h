#pragma once
// Stand-in for the mobile ads SDK (banners and app-open ads) over the simulated ad network,
// with only the calls and events the game's ad service relies on. The game reaches it
// through the front doors MobileAds, BannerView, AppOpenAd and MobileAdsEventExecutor; this
// system holds their state, one per world.
//
// Threads, as on a phone: start-up completion and app-open load results arrive on the main
// thread from the network's pump; banner events (loaded, load failed, paid) and app-open
// full-screen content events (closed, failed) arrive on the SDK's own callback thread, so a
// receiver that touches game state must pass them back with ExecuteInUpdate. The events of a
// frame go to that thread together, right after the network's pump, and run while the rest of
// the frame does; actions passed back run on the main thread in the next frame, right after the
// network's pump, in the order they were passed.
//
// With bridge_throws=1 every call throws SdkBridgeError.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world_system.h"
#include "sdk/ad_size.h"
#include "sdk/sdk_callback_thread.h"

namespace rr {

class World;
class SimulatedAdNetwork;

struct RequestConfiguration {
  std::vector<std::string> TestDeviceIds;  // requests from these phones are test requests
};

enum class AdapterState { NotReady, Ready };
const char* ToString(AdapterState state);

struct AdapterStatus {
  AdapterState InitializationState = AdapterState::NotReady;
  std::string Description;
  int Latency = 0;  // milliseconds the adapter took to start
};

// What start-up reports: the state of every mediation adapter. Listing them throws
// SdkBridgeError when the bridge broke after start-up.
class InitializationStatus {
 public:
  InitializationStatus(std::vector<std::pair<std::string, AdapterStatus>> adapters, bool bridgeBroken)
      : adapters_(std::move(adapters)), bridgeBroken_(bridgeBroken) {}
  // Adapter class name and status, in a stable order.
  std::vector<std::pair<std::string, AdapterStatus>> getAdapterStatusMap() const;

 private:
  std::vector<std::pair<std::string, AdapterStatus>> adapters_;
  bool bridgeBroken_ = false;
};

// A banner as the screen shows it (the runtime's overlay and dumps read these).
struct BannerInfo {
  std::uint64_t serial = 0;  // one per view, in creation order
  std::string adUnitId;
  AdSize size;
  AdPosition position = AdPosition::Top;
  bool loading = false;
  bool loaded = false;   // holds an ad
  bool visible = false;  // shown (Show) rather than hidden
  bool testAd = false;
  bool onScreen() const { return loaded && visible; }
};

class MobileAdsSdk : public WorldSystem {
 public:
  explicit MobileAdsSdk(World& world);
  ~MobileAdsSdk() override;
  static MobileAdsSdk& Get();

  void SetRequestConfiguration(RequestConfiguration configuration);
  const RequestConfiguration& requestConfiguration() const { return configuration_; }
  // Each handler runs once, on the main thread, when start-up has completed (the network's
  // init latency after the first call; in the next frame for a call made after it).
  void Initialize(std::function<void(const InitializationStatus&)> onComplete);
  bool isInitialized() const { return initialized_; }
  int initializeRequests() const { return initializeRequests_; }
  // Requests are test requests: this phone is on the configured test-device list, or the
  // network runs as a test device (test_device=1). Test requests always fill.
  bool isTestDevice() const;

  // Runs call on the SDK's callback thread (banner and full-screen content events), with the
  // frame's other events, after the network's pump. Main thread only.
  void DeliverOffMainThread(std::function<void()> call);
  // Safe from any thread: action runs on the main thread in the next frame's update.
  void ExecuteInUpdate(std::function<void()> action);
  SdkCallbackThread& callbackThread() { return thread_; }

  // Every banner view not destroyed, oldest first.
  std::vector<BannerInfo> Banners() const;
  // The same without copying them, for every frame: visit(const BannerInfo&), oldest first.
  template <class Visit>
  void ForEachBanner(Visit&& visit) const {
    for (const auto& weak : banners_)
      if (auto info = weak.lock()) visit(*info);
  }

  SimulatedAdNetwork& network() { return network_; }
  void CheckBridge(const char* call) const;

  // After the network's pump: takes back what the callback thread was handed last frame, then
  // hands it this frame's events.
  int PhaseOrder() const override { return 1; }
  void OnPreUpdate(float deltaTime) override;

 private:
  friend class BannerView;
  std::uint64_t RegisterBanner(std::weak_ptr<const BannerInfo> info);
  void InitializeCompleted();

  SimulatedAdNetwork& network_;
  RequestConfiguration configuration_;
  std::vector<std::function<void(const InitializationStatus&)>> initHandlers_;
  int initializeRequests_ = 0;
  bool initializing_ = false;
  bool initialized_ = false;
  std::vector<std::weak_ptr<const BannerInfo>> banners_;
  std::uint64_t bannerSerial_ = 0;

  std::vector<std::function<void()>> batch_;  // this frame's events for the callback thread
  std::mutex actionsMutex_;
  std::vector<std::function<void()>> actions_;  // from ExecuteInUpdate, guarded by actionsMutex_
  std::vector<std::function<void()>> running_;  // main thread only
  SdkCallbackThread thread_;  // last: joined before the queues it feeds go
};

}  // namespace rr
