/*
 * Plays an ad network in memory, with one queue that OnPreUpdate drains of due entries in time
 * order. A load goes from Load through the queue to Deliver, which fills the cache or picks an
 * error. A show takes its ad out of the cache at once, then passes through Present, PollPresenter
 * and EndShow, while show_ holds the single full-screen ad. The steps share the settings, the log
 * and one random stream, so the order of draws decides which loads fill.
 */
#include "sdk/simulated_ad_network.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "sdk/ad_error_code.h"

namespace rr {
namespace {

// Put on each filled ad, so a thousand impressions add up to 1.50 dollars.
constexpr double kImpressionRevenue = 0.0015;

std::string LabelFor(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "Test Ad: Interstitial";
    case AdFormat::Rewarded: return "Test Ad: Rewarded video";
    case AdFormat::AppOpen: return "Test Ad: App open";
    case AdFormat::Banner: return "Test Ad: Banner";
  }
  return "Test Ad";
}

}  // namespace

const char* ToString(AdEventKind kind) {
  switch (kind) {
    case AdEventKind::LoadRequested: return "LoadRequested";
    case AdEventKind::Loaded: return "Loaded";
    case AdEventKind::LoadFailed: return "LoadFailed";
    case AdEventKind::ShowRequested: return "ShowRequested";
    case AdEventKind::Displayed: return "Displayed";
    case AdEventKind::Clicked: return "Clicked";
    case AdEventKind::RevenuePaid: return "RevenuePaid";
    case AdEventKind::Rewarded: return "Rewarded";
    case AdEventKind::Hidden: return "Hidden";
    case AdEventKind::DisplayFailed: return "DisplayFailed";
  }
  return "?";
}

// rng_ reads its seed from settings_, so settings_ must stay declared before it in the class.
SimulatedAdNetwork::SimulatedAdNetwork(World& world)
    : world_(world), rng_(settings_.seed), scripted_(std::make_shared<ScriptedAdPresenter>()) {
  scripted_->SetDefaultAnswer(settings_.defaultAnswer);
}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

SimulatedAdNetwork& SimulatedAdNetwork::Get() { return World::Current().System<SimulatedAdNetwork>(); }

// Works on a copy, so text that does not apply leaves the running settings as they were.
bool SimulatedAdNetwork::Configure(std::string_view text, std::string* error) {
  AdNetworkSettings next = settings_;
  if (!next.Apply(text, error)) return false;
  SetSettings(next);
  return true;
}

void SimulatedAdNetwork::SetSettings(const AdNetworkSettings& settings) {
  // Compared before settings_ is overwritten. With an unchanged seed the random stream runs on
  // instead of repeating its draws. Loads already queued keep their due time but are decided by
  // the new settings.
  const bool reseed = settings.seed != settings_.seed;
  settings_ = settings;
  if (reseed) rng_.seed(settings_.seed);
  scripted_->SetDefaultAnswer(settings_.defaultAnswer);
}

void SimulatedAdNetwork::SetPresenter(std::shared_ptr<FullScreenAdPresenter> presenter) {
  presenter_ = std::move(presenter);
}

FullScreenAdPresenter& SimulatedAdNetwork::presenter() {
  return presenter_ ? *presenter_ : static_cast<FullScreenAdPresenter&>(*scripted_);
}

bool SimulatedAdNetwork::isReachable() {
  return Application::internetReachability() != NetworkReachability::NotReachable;
}

double SimulatedAdNetwork::Now() const { return world_.time().unscaledTime; }

float SimulatedAdNetwork::NextUniform() {
  // 24 random bits give every float in [0, 1) on a 2^-24 grid, the same on every platform.
  return static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f);
}

// The format is part of the key, so one unit id used with two formats keeps two separate ads.
std::string SimulatedAdNetwork::CacheKey(AdFormat format, std::string_view adUnitId) {
  return std::string(SettingsName(format)) + '|' + std::string(adUnitId);
}

void SimulatedAdNetwork::Record(AdEventKind kind, AdFormat format, std::string_view adUnitId, int code) {
  log_.push_back({Now(), kind, format, std::string(adUnitId), code});
}

std::size_t SimulatedAdNetwork::Count(AdEventKind kind, AdFormat format) const {
  return static_cast<std::size_t>(std::count_if(log_.begin(), log_.end(), [&](const AdNetworkEvent& e) {
    return e.kind == kind && e.format == format;
  }));
}

std::vector<AdNetworkEvent> SimulatedAdNetwork::Events(AdEventKind kind, AdFormat format) const {
  std::vector<AdNetworkEvent> out;
  for (const auto& e : log_)
    if (e.kind == kind && e.format == format) out.push_back(e);
  return out;
}

void SimulatedAdNetwork::Post(float delaySeconds, std::function<void()> fn) {
  if (!fn) return;
  // Negative, infinite and NaN delays count as 0, which still means waiting for the next pump to
  // begin, not a direct call.
  const double delay = std::isfinite(delaySeconds) && delaySeconds > 0 ? delaySeconds : 0.0;
  pending_.push_back({Now() + delay, nextSeq_++, std::move(fn)});
}

// --- loading ---------------------------------------------------------------------------------

void SimulatedAdNetwork::Load(AdFormat format, std::string_view adUnitId,
                              std::function<void(const AdLoadResult&)> done, bool testRequest) {
  Record(AdEventKind::LoadRequested, format, adUnitId);
  std::string unit(adUnitId);
  // The unit id is copied because the view's text may be gone when the queue runs. The latency is
  // fixed here; whether the load fills is settled in Deliver.
  Post(settings_.format(format).loadLatency, [this, format, unit = std::move(unit), testRequest,
                                              done = std::move(done)]() mutable { Deliver(format, unit, testRequest, done); });
}

void SimulatedAdNetwork::Discard(AdFormat format, std::string_view adUnitId, std::string_view creativeId) {
  auto it = cache_.find(CacheKey(format, adUnitId));
  // Guards against a late discard: once sim-rewarded-4 has replaced sim-rewarded-3, discarding 3
  // leaves 4 cached.
  if (it != cache_.end() && it->second.creativeId == creativeId) cache_.erase(it);
}

// Picks a code with a chance proportional to its weight. With weights 1, 1, 0, 2 and a draw of
// 0.6, pick starts at 2.4, drops to 1.4 and 0.4, skips the zero weight and lands on
// AllNetworksFailed. The weights need not add up to 1, but both arrays must keep the same order.
int SimulatedAdNetwork::PickLoadError(const AdFormatSettings& f) {
  const float weights[] = {f.noFillWeight, f.timeoutWeight, f.offlineWeight, f.allNetworksFailedWeight};
  const int codes[] = {AdErrorCode::NoFill, AdErrorCode::Timeout, AdErrorCode::Offline, AdErrorCode::AllNetworksFailed};
  float total = 0;
  for (float w : weights) total += w;
  if (total <= 0) return AdErrorCode::NoFill;
  float pick = NextUniform() * total;
  for (int i = 0; i < 4; ++i) {
    if (weights[i] <= 0) continue;
    if (pick < weights[i]) return codes[i];
    pick -= weights[i];
  }
  for (int i = 3; i >= 0; --i)  // rounding left pick at the very top: the last weighted code
    if (weights[i] > 0) return codes[i];
  return AdErrorCode::NoFill;
}

void SimulatedAdNetwork::Deliver(AdFormat format, const std::string& unit, bool testRequest,
                                 std::function<void(const AdLoadResult&)>& done) {
  AdLoadResult result;
  result.ad.format = format;
  result.ad.adUnitId = unit;
  const AdFormatSettings& f = settings_.format(format);
  // An empty unit, an unreachable network and test loads are settled before NextUniform, so they
  // use up no random number. Otherwise, at a fill rate of 0.8, a draw of 0.5 fills and 0.9 fails.
  if (unit.empty()) {
    if (!warnedEmptyUnit_) {
      warnedEmptyUnit_ = true;
      Debug::LogWarning("SimulatedAdNetwork: an ad unit id is empty; its loads fail.");
    }
    result.errorCode = AdErrorCode::AllNetworksFailed;
  } else if (!isReachable()) {
    result.errorCode = AdErrorCode::Offline;
  } else if (settings_.testDevice || testRequest || NextUniform() < f.fillRate) {
    result.filled = true;
  } else {
    result.errorCode = PickLoadError(f);
  }
  if (result.filled) {
    result.ad.creativeId = "sim-" + std::string(SettingsName(format)) + "-" + std::to_string(++creativeCounter_);
    result.ad.networkName = settings_.testDevice || testRequest ? "Test" : "Simulated";
    result.ad.revenue = kImpressionRevenue;
    // Cached before done runs, so the callback can call Show for this ad straight away.
    cache_[CacheKey(format, unit)] = result.ad;
    Record(AdEventKind::Loaded, format, unit);
  } else {
    Record(AdEventKind::LoadFailed, format, unit, result.errorCode);
  }
  if (done) done(result);
}

bool SimulatedAdNetwork::IsReady(AdFormat format, std::string_view adUnitId) const {
  return !adUnitId.empty() && cache_.count(CacheKey(format, adUnitId)) > 0;
}

// --- showing ---------------------------------------------------------------------------------

void SimulatedAdNetwork::Show(AdFormat format, std::string_view adUnitId, ShowHandlers handlers) {
  Record(AdEventKind::ShowRequested, format, adUnitId);
  AdImpression ad;
  ad.format = format;
  ad.adUnitId = std::string(adUnitId);
  // 0 means no failure, so the codes assigned below must not be 0.
  int failure = 0;
  if (!IsFullScreen(format))
    failure = AdErrorCode::DisplayFailed;
  else if (show_)
    failure = AdErrorCode::AlreadyShowing;
  else if (!IsReady(format, adUnitId))
    failure = AdErrorCode::NotReady;
  if (failure) {
    // A refused show leaves the cache and show_ alone: the ad that is up goes on, and a cached one
    // stays ready.
    Post(0, [this, failure, ad, h = std::move(handlers.displayFailed)] {
      Record(AdEventKind::DisplayFailed, ad.format, ad.adUnitId, failure);
      if (h) h(failure, ad);
    });
    return;
  }
  auto it = cache_.find(CacheKey(format, adUnitId));
  // Set here and not in Present, so a second Show before the next pump gets AlreadyShowing. The ad
  // is copied before its cache entry is erased, and one load serves one show.
  show_ = ActiveShow{it->second, std::move(handlers), ++showSerial_};
  cache_.erase(it);
  Post(0, [this] { Present(); });
}

void SimulatedAdNetwork::Present() {
  if (!show_ || show_->presented) return;
  show_->presented = true;
  FullScreenAd ad;
  ad.format = show_->ad.format;
  ad.adUnitId = show_->ad.adUnitId;
  ad.label = LabelFor(ad.format);
  ad.countdownSeconds = settings_.adSeconds;
  ad.rewarded = ad.format == AdFormat::Rewarded;
  presenter().Present(ad);
  // Polls at once with no time passed, so the display or its failure is reported in the pump that
  // presented the ad.
  PollPresenter(0);
}

void SimulatedAdNetwork::PollPresenter(float dt) {
  if (!show_ || !show_->presented) return;
  const AdPresentation how = presenter().Poll(dt);
  if (how == AdPresentation::Failed) return EndShow(how);
  // Runs once per show and before the answer is acted on, so an ad already Closed or Watched at
  // its first poll still reports Displayed and RevenuePaid ahead of Hidden.
  if (!show_->displayed) {
    show_->displayed = true;
    const AdImpression ad = show_->ad;
    auto displayed = show_->handlers.displayed;
    auto revenue = show_->handlers.revenuePaid;
    Record(AdEventKind::Displayed, ad.format, ad.adUnitId);
    if (displayed) displayed(ad);
    Record(AdEventKind::RevenuePaid, ad.format, ad.adUnitId);
    if (revenue) revenue(ad);
    // If the application is already paused, pausedApp stays false and EndShow will not resume what
    // this ad did not pause.
    if (settings_.pauseApp && !Application::isPaused()) {
      show_->pausedApp = true;
      Application::NotifyPause(true);
    }
  }
  if (how == AdPresentation::Clicked) {
    Record(AdEventKind::Clicked, show_->ad.format, show_->ad.adUnitId);
    if (auto clicked = show_->handlers.clicked) clicked(show_->ad);
  } else if (how == AdPresentation::Watched || how == AdPresentation::Closed) {
    EndShow(how);
  }
}

// Needs an active show. It is moved out and show_ cleared before the callbacks, so a hidden
// handler can call Show for the next ad without getting AlreadyShowing.
void SimulatedAdNetwork::EndShow(AdPresentation how) {
  ActiveShow done = std::move(*show_);
  show_.reset();
  const AdImpression& ad = done.ad;
  if (done.pausedApp) Application::NotifyPause(false);
  if (how == AdPresentation::Failed) {
    Record(AdEventKind::DisplayFailed, ad.format, ad.adUnitId, AdErrorCode::DisplayFailed);
    if (done.handlers.displayFailed) done.handlers.displayFailed(AdErrorCode::DisplayFailed, ad);
    return;
  }
  // An ad closed early gives 0 rewards. A watched rewarded ad with rewardReports at 2 calls the
  // handler twice.
  const int rewards = how == AdPresentation::Watched && ad.format == AdFormat::Rewarded ? settings_.rewardReports : 0;
  // Holds copies of the ad and handler, because with AfterHidden it runs in a later pump, when
  // done no longer exists.
  auto reward = [this, ad, handler = done.handlers.rewarded, rewards] {
    for (int i = 0; i < rewards; ++i) {
      Record(AdEventKind::Rewarded, ad.format, ad.adUnitId);
      if (handler) handler(ad);
    }
  };
  if (settings_.rewardOrder == RewardOrder::BeforeHidden) reward();
  Record(AdEventKind::Hidden, ad.format, ad.adUnitId);
  if (done.handlers.hidden) done.handlers.hidden(ad);
  if (settings_.rewardOrder == RewardOrder::AfterHidden && rewards > 0) Post(0, reward);
}

// --- the pump --------------------------------------------------------------------------------

void SimulatedAdNetwork::OnPreUpdate(float) {
  // Only what was due when the pump began: deliveries that ask for more wait a frame.
  const double now = Now();
  // Entries posted from here on get this number or higher, so a callback that keeps posting with
  // no delay cannot hold the loop forever.
  const std::uint64_t seqLimit = nextSeq_;
  // An ad put up by this pump has had its first poll already.
  const std::uint64_t upBefore = show_ && show_->presented ? show_->serial : 0;
  // Searches afresh each turn, since a callback may append to pending_ and invalidate iterators.
  // The earliest due goes first and ties go to the lower seq: at time 1.0, entries due 1.0 (seq
  // 5), 1.0 (seq 4) and 0.5 (seq 7) run as 7, 4, 5.
  for (;;) {
    auto next = pending_.end();
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
      if (it->due <= now + 1e-9 && it->seq < seqLimit && (next == pending_.end() || it->due < next->due ||
                                                          (it->due == next->due && it->seq < next->seq)))
        next = it;
    if (next == pending_.end()) break;
    // Moved out and erased before the call, because fn may grow the vector that held it.
    std::function<void()> fn = std::move(next->fn);
    pending_.erase(next);
    fn();
  }
  // Serials start at 1, so 0 means no ad was up when the pump began.
  if (upBefore && show_ && show_->serial == upBefore) PollPresenter(world_.time().unscaledDeltaTime);
}

}  // namespace rr
