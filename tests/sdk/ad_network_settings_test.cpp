/*
 * Feeds settings text to Apply and checks what lands in the struct. Good texts run through a table
 * that pairs each text with a predicate on the result. Bad pairs run through a second loop that
 * expects a refusal, untouched settings and an error quoting the pair. Both loops start from a
 * fresh struct, so a field that a text leaves out is compared with its default.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sdk/ad_network_settings.h"

namespace rr {
namespace {

// A predicate instead of an expected struct lets a case look at just the fields its text is about,
// whatever their types.
struct GoodCase {
  const char* text;
  std::function<bool(const AdNetworkSettings&)> holds;
};

TEST(AdNetworkSettingsTest, AppliesEveryKindOfPair) {
  const GoodCase cases[] = {
      {"", [](const AdNetworkSettings& s) { return s.seed == 1 && s.format(AdFormat::Rewarded).fillRate == 1.0f; }},
      {"seed=42,fill=0.25",
       [](const AdNetworkSettings& s) {
         // A key without a format prefix reaches the entry of every format.
         for (const auto& f : s.formats)
           if (f.fillRate != 0.25f) return false;
         return s.seed == 42;
       }},
      {"inter.fill=0,rewarded.latency=2",
       [](const AdNetworkSettings& s) {
         // A prefix confines the pair to one format: rewarded fill stays at its default 1 and
         // interstitial latency at its default 0.5.
         return s.format(AdFormat::Interstitial).fillRate == 0 && s.format(AdFormat::Rewarded).fillRate == 1 &&
                s.format(AdFormat::Rewarded).loadLatency == 2 && s.format(AdFormat::Interstitial).loadLatency == 0.5f;
       }},
      {"nofill=0,timeout=3,appopen.offline=1,failed=2",
       [](const AdNetworkSettings& s) {
         const auto& a = s.format(AdFormat::AppOpen);
         const auto& i = s.format(AdFormat::Interstitial);
         return a.noFillWeight == 0 && a.timeoutWeight == 3 && a.offlineWeight == 1 && a.allNetworksFailedWeight == 2 &&
                i.offlineWeight == 0;
       }},
      {"reward_order=after,reward_reports=2,ad_seconds=0",
       [](const AdNetworkSettings& s) {
         return s.rewardOrder == RewardOrder::AfterHidden && s.rewardReports == 2 && s.adSeconds == 0;
       }},
      {" test_device = on ,, answer=wait,pause_app=false,bridge_throws=1,init_latency=3",
       [](const AdNetworkSettings& s) {
         // This text also covers spaces around keys and values, an empty pair between two commas,
         // and on, false and 1 as spellings of a flag.
         return s.testDevice && s.defaultAnswer == PresenterAnswer::Wait && !s.pauseApp && s.bridgeThrows &&
                s.initLatency == 3;
       }},
      {"device_id=phone-7,consent_region=eea,consent_error=1,consent_form=fail,consent_answer=fail",
       [](const AdNetworkSettings& s) {
         return s.deviceId == "phone-7" && s.consentRegion == ConsentRegion::EEA && s.consentUpdateFails &&
                s.consentFormFails && s.consentShowFails;
       }},
      {"attribution=null,attribution_code=-3",
       [](const AdNetworkSettings& s) { return s.attribution == AttributionAnswer::Null && s.attributionCode == -3; }},
  };
  for (const auto& c : cases) {
    AdNetworkSettings s;
    std::string error;
    EXPECT_TRUE(s.Apply(c.text, &error)) << c.text << ": " << error;
    EXPECT_TRUE(c.holds(s)) << c.text;
  }
}

TEST(AdNetworkSettingsTest, BadPairChangesNothingAndNamesThePair) {
  const char* bad[] = {"fill=1.5",        "fill=abc",       "latency=-1",      "latency=nan", "bogus=1",
                       "inter",           "video.fill=1",   "inter.seed=1",    "seed=-1",     "seed=99999999999",
                       "reward_reports=9", "reward_order=x", "answer=maybe",    "test_device=2", "timeout=-0.5",
                       "device_id=",      "consent_region=us", "consent_form=maybe", "attribution=paid",
                       "attribution_code=1.5"};
  for (const char* pair : bad) {
    AdNetworkSettings s;
    std::string error;
    // Seed defaults to 1, so a 7 left behind would show that Apply had written the first pair
    // before it met the bad one.
    const std::string text = std::string("seed=7,") + pair;
    EXPECT_FALSE(s.Apply(text, &error)) << text;
    EXPECT_EQ(s.seed, 1u) << "the good pair before it is not applied either: " << text;
    EXPECT_NE(error.find(pair), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace rr
