#include "sdk/mobile_ads_sdk.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "sdk/sdk_bridge_error.h"
#include "sdk/simulated_ad_network.h"

namespace rr {
namespace {

// The SDK whose callback thread is running the current task: ExecuteInUpdate called from a
// callback finds its way back through it.
thread_local MobileAdsSdk* deliveringFor = nullptr;

}  // namespace

const char* ToString(AdapterState state) { return state == AdapterState::Ready ? "Ready" : "NotReady"; }

std::vector<std::pair<std::string, AdapterStatus>> InitializationStatus::getAdapterStatusMap() const {
  if (bridgeBroken_) throw SdkBridgeError("InitializationStatus.getAdapterStatusMap");
  return adapters_;
}

MobileAdsSdk::MobileAdsSdk(World& world) : network_(world.System<SimulatedAdNetwork>()) {}

MobileAdsSdk::~MobileAdsSdk() { thread_.WaitIdle(); }

MobileAdsSdk& MobileAdsSdk::Get() {
  if (deliveringFor) return *deliveringFor;
  return World::Current().System<MobileAdsSdk>();
}

void MobileAdsSdk::CheckBridge(const char* call) const {
  if (network_.settings().bridgeThrows) throw SdkBridgeError(call);
}

void MobileAdsSdk::SetRequestConfiguration(RequestConfiguration configuration) {
  CheckBridge("MobileAds.SetRequestConfiguration");
  configuration_ = std::move(configuration);
}

bool MobileAdsSdk::isTestDevice() const {
  if (network_.settings().testDevice) return true;
  const auto& ids = configuration_.TestDeviceIds;
  return std::find(ids.begin(), ids.end(), network_.settings().deviceId) != ids.end();
}

void MobileAdsSdk::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  ++initializeRequests_;
  CheckBridge("MobileAds.Initialize");
  if (onComplete) initHandlers_.push_back(std::move(onComplete));
  if (initialized_) {
    network_.Post(0, [this] { InitializeCompleted(); });
    return;
  }
  if (initializing_) return;
  initializing_ = true;
  network_.Post(network_.settings().initLatency, [this] {
    initializing_ = false;
    initialized_ = true;
    InitializeCompleted();
  });
}

void MobileAdsSdk::InitializeCompleted() {
  const bool reachable = SimulatedAdNetwork::isReachable();
  AdapterStatus adapter;
  adapter.InitializationState = reachable ? AdapterState::Ready : AdapterState::NotReady;
  adapter.Description = reachable ? "Ready" : "No internet connection";
  adapter.Latency = static_cast<int>(network_.settings().initLatency * 1000.0f);
  const InitializationStatus status({{"SimulatedAdNetworkAdapter", adapter}}, network_.settings().bridgeThrows);
  for (auto& handler : std::exchange(initHandlers_, {})) handler(status);
}

void MobileAdsSdk::DeliverOffMainThread(std::function<void()> call) {
  if (call) batch_.push_back(std::move(call));
}

void MobileAdsSdk::ExecuteInUpdate(std::function<void()> action) {
  if (!action) return;
  std::lock_guard lock(actionsMutex_);
  actions_.push_back(std::move(action));
}

void MobileAdsSdk::OnPreUpdate(float) {
  // What the callback thread was handed until now has been delivered and passed back.
  thread_.WaitIdle();
  for (const std::string& failure : thread_.TakeFailures())
    Debug::LogWarning("MobileAds: a callback on the SDK thread failed: " + failure);
  {
    std::lock_guard lock(actionsMutex_);
    running_.swap(actions_);
  }
  // Actions passed back while these run wait for the next frame.
  for (auto& action : running_) action();
  running_.clear();
  // Handed over as one task: from here to the next frame's wait the main thread and the
  // callbacks run side by side with nothing between them, as on a phone, so a receiver that
  // touches game state directly is a race a race detector sees.
  if (batch_.empty()) return;
  thread_.Post([this, calls = std::exchange(batch_, {})] {
    deliveringFor = this;
    for (const auto& call : calls) call();
    deliveringFor = nullptr;
  });
}

std::uint64_t MobileAdsSdk::RegisterBanner(std::weak_ptr<const BannerInfo> info) {
  std::erase_if(banners_, [](const std::weak_ptr<const BannerInfo>& b) { return b.expired(); });
  banners_.push_back(std::move(info));
  return ++bannerSerial_;
}

std::vector<BannerInfo> MobileAdsSdk::Banners() const {
  std::vector<BannerInfo> out;
  for (const auto& weak : banners_)
    if (auto info = weak.lock()) out.push_back(*info);
  return out;
}

}  // namespace rr
