/*
 * Reads a comma-separated list of KEY=VALUE pairs into the ad network's settings. The pairs are
 * trimmed and applied one after the other to a working copy, which replaces the settings once the
 * whole text has been accepted. The helpers that apply a value report a problem as text, and an
 * empty string means success. Since pairs run in order, a later one overrides an earlier one for
 * the same setting.
 */
#include "sdk/ad_network_settings.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace rr {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<float> ParseFloat(std::string_view v) {
  float out = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  // The number must fill the whole text: 0.5 passes, 0.5s does not, because parsing stops before
  // the end. from_chars also reads inf and nan, and a nan would slip through the range test in
  // ApplyPair, being neither below lo nor above hi.
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(out)) return std::nullopt;
  return out;
}

std::optional<long long> ParseInteger(std::string_view v) {
  long long out = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  // A value too large for long long also ends up here as an error, so callers can range-check the
  // result before narrowing it.
  if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return out;
}

std::optional<bool> ParseBool(std::string_view v) {
  if (v == "1" || v == "on" || v == "true") return true;
  if (v == "0" || v == "off" || v == "false") return false;
  return std::nullopt;
}

// Applies one key=value to s, or returns why it cannot.
std::string ApplyPair(AdNetworkSettings& s, std::string_view key, std::string_view value) {
  auto number = [&](float lo, float hi, float& out) -> std::string {
    auto f = ParseFloat(value);
    // out stays untouched on failure. The upper limit picks the wording of the message: kAny means
    // no limit, and the one other limit in use is 1.
    if (!f || *f < lo || *f > hi)
      return hi == std::numeric_limits<float>::max() ? "expects a number of 0 or more" : "expects a number from 0 to 1";
    out = *f;
    return {};
  };
  auto flag = [&](bool& out) -> std::string {
    auto b = ParseBool(value);
    if (!b) return "expects 0 or 1";
    out = *b;
    return {};
  };
  constexpr float kAny = std::numeric_limits<float>::max();

  // Per-format keys, or the same key for every format.
  std::string_view field = key;
  std::optional<AdFormat> only;
  // The part before the first dot names a format: banner.fill gives only = Banner and field =
  // fill, while a plain fill leaves only empty and reaches the whole formats array.
  if (auto dot = key.find('.'); dot != std::string_view::npos) {
    only = ParseAdFormat(key.substr(0, dot));
    if (!only) return "unknown ad format '" + std::string(key.substr(0, dot)) + "'";
    field = key.substr(dot + 1);
  }
  // The pointer to member selects which float to set, so these six keys share one parse and one
  // store below. Just fill lowers the upper limit to 1.
  float AdFormatSettings::*member = nullptr;
  float lo = 0, hi = kAny;
  if (field == "fill") member = &AdFormatSettings::fillRate, hi = 1;
  else if (field == "latency") member = &AdFormatSettings::loadLatency;
  else if (field == "nofill") member = &AdFormatSettings::noFillWeight;
  else if (field == "timeout") member = &AdFormatSettings::timeoutWeight;
  else if (field == "offline") member = &AdFormatSettings::offlineWeight;
  else if (field == "failed") member = &AdFormatSettings::allNetworksFailedWeight;
  if (member) {
    float v = 0;
    if (auto e = number(lo, hi, v); !e.empty()) return e;
    for (std::size_t i = 0; i < AdFormatCount; ++i)
      if (!only || static_cast<std::size_t>(*only) == i) s.formats[i].*member = v;
    return {};
  }
  // The keys below belong to the whole network, so a prefixed one such as banner.seed ends here.
  if (only) return "unknown key";

  if (key == "seed") {
    auto n = ParseInteger(value);
    // Checked as long long, so that -1 or 4294967296 is refused instead of wrapping around in the
    // cast to 32 bits.
    if (!n || *n < 0 || *n > 0xffffffffll) return "expects a whole number from 0 to 4294967295";
    s.seed = static_cast<std::uint32_t>(*n);
    return {};
  }
  if (key == "test_device") return flag(s.testDevice);
  if (key == "init_latency") return number(0, kAny, s.initLatency);
  if (key == "reward_order") {
    if (value == "before") s.rewardOrder = RewardOrder::BeforeHidden;
    else if (value == "after") s.rewardOrder = RewardOrder::AfterHidden;
    else return "expects before or after";
    return {};
  }
  if (key == "reward_reports") {
    auto n = ParseInteger(value);
    if (!n || *n < 0 || *n > 3) return "expects 0, 1, 2 or 3";
    s.rewardReports = static_cast<int>(*n);
    return {};
  }
  if (key == "ad_seconds") return number(0, kAny, s.adSeconds);
  if (key == "answer") {
    if (value == "watch") s.defaultAnswer = PresenterAnswer::Watch;
    else if (value == "close") s.defaultAnswer = PresenterAnswer::Close;
    else if (value == "fail") s.defaultAnswer = PresenterAnswer::Fail;
    else if (value == "wait") s.defaultAnswer = PresenterAnswer::Wait;
    else return "expects watch, close, fail or wait";
    return {};
  }
  if (key == "pause_app") return flag(s.pauseApp);
  if (key == "bridge_throws") return flag(s.bridgeThrows);
  if (key == "device_id") {
    if (value.empty()) return "expects an id";
    s.deviceId = std::string(value);
    return {};
  }
  if (key == "consent_region") {
    if (value == "eea") s.consentRegion = ConsentRegion::EEA;
    else if (value == "other") s.consentRegion = ConsentRegion::Other;
    else return "expects eea or other";
    return {};
  }
  if (key == "consent_error") return flag(s.consentUpdateFails);
  if (key == "consent_form") {
    if (value == "ok") s.consentFormFails = false;
    else if (value == "fail") s.consentFormFails = true;
    else return "expects ok or fail";
    return {};
  }
  if (key == "consent_answer") {
    if (value == "consent") s.consentShowFails = false;
    else if (value == "fail") s.consentShowFails = true;
    else return "expects consent or fail";
    return {};
  }
  if (key == "attribution") {
    if (value == "organic") s.attribution = AttributionAnswer::Organic;
    else if (value == "empty") s.attribution = AttributionAnswer::Empty;
    else if (value == "null") s.attribution = AttributionAnswer::Null;
    else return "expects organic, empty or null";
    return {};
  }
  if (key == "attribution_code") {
    auto n = ParseInteger(value);
    if (!n || *n < -2147483648ll || *n > 2147483647ll) return "expects a whole number";
    s.attributionCode = static_cast<int>(*n);
    return {};
  }
  return "unknown key";
}

}  // namespace

bool AdNetworkSettings::Apply(std::string_view text, std::string* error) {
  AdNetworkSettings next = *this;
  std::size_t start = 0;
  // With "seed=2,ad_seconds=3" the first comma is at 6, so start becomes 7; the second pass finds
  // no comma, uses the size 19, and start = 20 ends the loop. The <= lets an empty text or a
  // trailing comma make one more pass, which finds an empty pair and skips it.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    std::string_view pair = Trim(text.substr(start, comma - start));
    start = comma + 1;
    if (pair.empty()) continue;
    // Splits at the first equals sign, so a value may contain more of them: device_id=a=b sets
    // a=b. A value cannot contain a comma.
    std::size_t eq = pair.find('=');
    std::string why;
    if (eq == std::string_view::npos)
      why = "expects KEY=VALUE";
    else
      why = ApplyPair(next, Trim(pair.substr(0, eq)), Trim(pair.substr(eq + 1)));
    if (!why.empty()) {
      if (error) *error = "ads setting '" + std::string(pair) + "': " + why;
      return false;
    }
  }
  *this = next;
  return true;
}

}  // namespace rr
