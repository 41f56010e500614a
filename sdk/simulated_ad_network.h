#pragma once
// The one ad network behind the stand-in SDKs: loads that fill or fail after a latency, cached
// ads per ad unit, full-screen shows through a presenter, rewards, and a log of everything it
// did. It is a system of the world, so each world (each test) starts with a fresh network.
//
// Every result reaches its caller from the network's pump, which runs on the main thread at
// the start of the frame's update phase and keeps time on the world's unscaled clock (ads load
// and play while the game's time scale is 0). A result is never delivered inside the call that
// asked for it; something asked for from a result waits at least until the next frame. While a
// full-screen ad is up the application counts as paused (Application::NotifyPause), as on a
// phone where the ad covers the game (pause_app=0 turns that off).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/world_system.h"
#include "sdk/ad_network_settings.h"
#include "sdk/full_screen_ad_presenter.h"
#include "sdk/scripted_ad_presenter.h"

namespace rr {

class World;

struct AdImpression {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  std::string creativeId;   // "sim-rewarded-3"
  std::string networkName;  // "Simulated", or "Test" on a test device
  double revenue = 0;       // US dollars for one impression
};

struct AdLoadResult {
  bool filled = false;
  int errorCode = 0;  // AdErrorCode when not filled
  AdImpression ad;    // what was loaded, or the unit that failed
};

enum class AdEventKind {
  LoadRequested, Loaded, LoadFailed,
  ShowRequested, Displayed, Clicked, RevenuePaid, Rewarded, Hidden, DisplayFailed,
};
const char* ToString(AdEventKind kind);

struct AdNetworkEvent {
  double time = 0;  // the world's unscaled time
  AdEventKind kind = AdEventKind::LoadRequested;
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  int code = 0;  // error code of LoadFailed and DisplayFailed
};

class SimulatedAdNetwork : public WorldSystem {
 public:
  explicit SimulatedAdNetwork(World& world);
  ~SimulatedAdNetwork() override;
  // The current world's network.
  static SimulatedAdNetwork& Get();

  const AdNetworkSettings& settings() const { return settings_; }
  // Applies "KEY=VALUE,..." (see ad_network_settings.h). A new seed restarts the random stream.
  bool Configure(std::string_view text, std::string* error = nullptr);
  void SetSettings(const AdNetworkSettings& settings);

  // The platform's reachability (Application::internetReachability).
  static bool isReachable();

  // Null goes back to the built-in scripted presenter.
  void SetPresenter(std::shared_ptr<FullScreenAdPresenter> presenter);
  ScriptedAdPresenter& scriptedPresenter() { return *scripted_; }

  // Exactly one result follows each request, after the format's latency. A filled load
  // leaves one ad cached for the unit (a later fill replaces it). A test request (from a
  // registered test device) fills whenever the network is reachable, as test_device=1 does.
  void Load(AdFormat format, std::string_view adUnitId, std::function<void(const AdLoadResult&)> done,
            bool testRequest = false);
  bool IsReady(AdFormat format, std::string_view adUnitId) const;
  // Drops the unit's cached ad if it is that creative (an ad destroyed before it was shown).
  void Discard(AdFormat format, std::string_view adUnitId, std::string_view creativeId);

  // What a full-screen show reports. Displayed and RevenuePaid come together once the ad is
  // up; then Clicked any number of times; then Hidden, with Rewarded (a watched rewarded ad)
  // before or after it, as often as the settings say; or DisplayFailed instead of all that.
  struct ShowHandlers {
    std::function<void(const AdImpression&)> displayed, clicked, revenuePaid, hidden, rewarded;
    std::function<void(int errorCode, const AdImpression&)> displayFailed;
  };
  // Shows the cached ad of the unit: NotReady without one, AlreadyShowing while another
  // full-screen ad is up or about to be. Banners are not shown through here (DisplayFailed).
  void Show(AdFormat format, std::string_view adUnitId, ShowHandlers handlers);
  bool isShowingFullScreenAd() const { return show_.has_value(); }
  // The full-screen ad on screen (presented and not yet ended), or null.
  const AdImpression* adOnScreen() const { return show_ && show_->presented ? &show_->ad : nullptr; }

  // Runs fn from the pump once delay unscaled seconds have passed (an SDK's own deliveries).
  void Post(float delaySeconds, std::function<void()> fn);

  const std::vector<AdNetworkEvent>& log() const { return log_; }
  std::size_t Count(AdEventKind kind, AdFormat format) const;
  std::vector<AdNetworkEvent> Events(AdEventKind kind, AdFormat format) const;
  void ClearLog() { log_.clear(); }

  // A uniform number in [0, 1) from the network's own stream.
  float NextUniform();

  void OnPreUpdate(float deltaTime) override;

 private:
  struct Pending {
    double due;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  struct ActiveShow {
    AdImpression ad;
    ShowHandlers handlers;
    std::uint64_t serial = 0;
    bool presented = false;
    bool displayed = false;
    bool pausedApp = false;  // this ad paused the application, so its close resumes it
  };
  double Now() const;
  void Record(AdEventKind kind, AdFormat format, std::string_view adUnitId, int code = 0);
  void Deliver(AdFormat format, const std::string& adUnitId, bool testRequest,
               std::function<void(const AdLoadResult&)>& done);
  int PickLoadError(const AdFormatSettings& f);
  void Present();
  void PollPresenter(float dt);
  void EndShow(AdPresentation how);
  FullScreenAdPresenter& presenter();
  static std::string CacheKey(AdFormat format, std::string_view adUnitId);

  World& world_;
  AdNetworkSettings settings_;
  std::mt19937 rng_;
  std::vector<Pending> pending_;
  std::uint64_t nextSeq_ = 0;
  std::unordered_map<std::string, AdImpression> cache_;
  std::optional<ActiveShow> show_;
  std::shared_ptr<ScriptedAdPresenter> scripted_;
  std::shared_ptr<FullScreenAdPresenter> presenter_;
  std::vector<AdNetworkEvent> log_;
  std::uint64_t creativeCounter_ = 0;
  std::uint64_t showSerial_ = 0;
  bool warnedEmptyUnit_ = false;
};

}  // namespace rr
