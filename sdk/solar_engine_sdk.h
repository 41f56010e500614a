#pragma once
// Stand-in for the attribution SDK: start-up with an application key and a configuration,
// the attribution answer, and deep links resolved into key-value data. Nothing is sent
// anywhere; what the game asked for is kept for tests. One per world.
//
// Every callback runs on the main thread from the simulated network's pump, after its init
// latency: init completed (0 once pre-initialised with the same non-empty key, 1001 for an
// empty key, 1002 without pre-initialisation), then, after a successful start, the attribution
// answer (attribution_code=, attribution=organic|empty|null) and every deep link handed over
// so far. A deep link handed over once the SDK runs resolves after the latency. A link
// resolves to code 0 with "url" and its query's pairs, or to code 1 with no data when it has
// no scheme. An empty link resolves to nothing. With bridge_throws=1 every call throws.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world_system.h"

namespace rr {

class World;
class SimulatedAdNetwork;

// A key-value answer, in the SDK's order. Callbacks receive null for an answer without a map.
using SolarEngineMap = std::vector<std::pair<std::string, std::string>>;

namespace SolarEngine {

using DeeplinkCallback = std::function<void(int code, const SolarEngineMap* data)>;
using AttributionCallback = std::function<void(int code, const SolarEngineMap* attribution)>;
using InitCompletedCallback = std::function<void(int code)>;

struct TencentAdvertisingParams {
  int user_action_set_id = 0;
  std::string secret_key;
  std::string appid;
  bool tencentSdkIsAutoTrack = false;
};

struct MiniGameParams {
  std::string unionid;
  std::string openid;
  std::string anonymous_openid;
  bool isInitTencentAdvertisingGameSDK = false;
  int reportingToTencentSdk = 0;
  TencentAdvertisingParams tencentAdvertisingParams;
};

struct Config {
  MiniGameParams miniGameParams;
  bool isDebugModel = false;
  bool logEnabled = false;
  bool isGDPRArea = false;
  bool isCoppaEnabled = false;
  bool isKidsAppEnabled = false;
  bool isEnable2GReporting = false;
  bool delayDeeplinkEnable = false;
  int attAuthorizationWaitingInterval = 0;  // seconds
  std::string caid;
  AttributionCallback attributionCallback;
  InitCompletedCallback initCompletedCallback;
};

class Analytics {
 public:
  static void deeplinkCompletionHandler(DeeplinkCallback handler);
  static void handleDeepLinkUrl(const std::string& url);
  static void preInitSeSdk(const std::string& appKey);
  static void initSeSdk(const std::string& appKey, const Config& config);
};

// Result codes of the stand-in.
inline constexpr int kInitOk = 0;
inline constexpr int kInitEmptyAppKey = 1001;
inline constexpr int kInitNotPreInitialised = 1002;
inline constexpr int kDeeplinkOk = 0;
inline constexpr int kDeeplinkUnresolved = 1;

}  // namespace SolarEngine

class SolarEngineSdk : public WorldSystem {
 public:
  explicit SolarEngineSdk(World& world);
  static SolarEngineSdk& Get();

  void SetDeeplinkHandler(SolarEngine::DeeplinkCallback handler);
  void HandleDeepLinkUrl(const std::string& url);
  void PreInit(const std::string& appKey);
  void Init(const std::string& appKey, const SolarEngine::Config& config);

  // The calls in the order made: "deeplinkCompletionHandler", "handleDeepLinkUrl",
  // "preInitSeSdk", "initSeSdk".
  const std::vector<std::string>& calls() const { return calls_; }
  // Every address handed over, empty ones included.
  const std::vector<std::string>& handedUrls() const { return urls_; }
  const std::string& preInitKey() const { return preInitKey_; }
  const std::string& initKey() const { return initKey_; }
  const SolarEngine::Config& lastConfig() const { return config_; }
  bool isInitialized() const { return initialized_; }

  // What a link resolves to: code and data (null when unresolved).
  static std::pair<int, std::optional<SolarEngineMap>> Resolve(const std::string& url);

 private:
  void CheckBridge(const char* call) const;
  void DeliverDeepLink(const std::string& url);

  SimulatedAdNetwork& network_;
  SolarEngine::DeeplinkCallback deeplinkHandler_;
  SolarEngine::Config config_;
  std::vector<std::string> calls_;
  std::vector<std::string> urls_;
  std::vector<std::string> pendingLinks_;
  std::string preInitKey_, initKey_;
  bool preInitialised_ = false;
  bool initialized_ = false;
};

}  // namespace rr
