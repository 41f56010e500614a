/*
 * Drives the consent flow from update through form load to form show against a simulated ad
 * network, and checks the status after the steps. Results arrive through callbacks, so each
 * request is followed by a run of world ticks before its outcome is read. The network's settings
 * string picks the region and which step fails, while the debug parameters can put a single device
 * in the EEA. Consent calls are static, so the fixture resets the application around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "sdk/consent_form.h"
#include "sdk/consent_information.h"
#include "sdk/simulated_ad_network.h"
#include "sdk/user_messaging_platform.h"

namespace rr {
namespace {

class UserMessagingPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::Reset(); }
  void TearDown() override { Application::Reset(); }
  // Adding 0.5 rounds the tick count to the nearest whole number instead of cutting it down:
  // Run(1) gives 10 ticks of 0.1.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.1f + 0.5f); ++i) world.Tick(0.1f);
  }
  // The update's error text, or "ok".
  std::string Update(const ConsentRequestParameters& p) {
    // Stays "none" if the callback doesn't come within the simulated second, so silence can't pass
    // for "ok".
    std::string result = "none";
    ConsentInformation::Update(p, [&](const std::optional<FormError>& e) { result = e ? e->message : "ok"; });
    Run(1);
    return result;
  }
  ConsentRequestParameters DebugEea(std::string hashedId) {
    ConsentRequestParameters p;
    p.consentDebugSettings.debugGeography = DebugGeography::EEA;
    p.consentDebugSettings.testDeviceHashedIds = {std::move(hashedId)};
    return p;
  }

  World world;
  // Must stay below world, since members are initialised in declaration order and this one is
  // taken from it.
  SimulatedAdNetwork& net = world.System<SimulatedAdNetwork>();
};

TEST_F(UserMessagingPlatformTest, DebugGeographyAppliesOnlyToTheListedPhone) {
  EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Unknown);
  EXPECT_EQ(Update(DebugEea("0000000000000000")), "ok");
  EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::NotRequired);
  EXPECT_FALSE(ConsentInformation::IsConsentFormAvailable());

  EXPECT_EQ(Update(DebugEea(ConsentInformation::HashedDeviceId())), "ok");
  EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Required);
  EXPECT_TRUE(ConsentInformation::IsConsentFormAvailable());
}

TEST_F(UserMessagingPlatformTest, FormLoadsShowsAndRecordsConsent) {
  ASSERT_TRUE(net.Configure("consent_region=eea"));
  ASSERT_EQ(Update({}), "ok");
  std::shared_ptr<ConsentForm> form;
  ConsentForm::Load([&](std::shared_ptr<ConsentForm> f, const std::optional<FormError>&) { form = std::move(f); });
  Run(1);
  ASSERT_TRUE(form);
  bool dismissed = false;
  form->Show([&](const std::optional<FormError>& e) { dismissed = !e; });
  Run(1);
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Obtained);
  // Asks again after consent was given: a new update must not put the status back to Required.
  ASSERT_EQ(Update({}), "ok");
  EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Obtained) << "consent given stays given";
}

TEST_F(UserMessagingPlatformTest, EachStepCanFail) {
  struct Case {
    const char* settings;
    bool offline;
    const char* failingStep;  // "update", "load" or "show"
  };
  const Case cases[] = {
      {"consent_region=eea,consent_error=1", false, "update"},
      {"consent_region=eea", true, "update"},
      {"consent_region=other", false, "load"},  // no form where none is needed
      {"consent_region=eea,consent_form=fail", false, "load"},
      {"consent_region=eea,consent_answer=fail", false, "show"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    World w;
    w.MakeCurrent();
    ASSERT_TRUE(w.System<SimulatedAdNetwork>().Configure(c.settings));
    // Set in every case, so the offline row doesn't carry over into the next one.
    Application::SetOfflineMode(c.offline);
    auto run = [&] {
      for (int i = 0; i < 10; ++i) w.Tick(0.1f);
    };
    std::string failed;
    ConsentInformation::Update({}, [&](const std::optional<FormError>& e) {
      if (e) failed = "update";
    });
    run();
    std::shared_ptr<ConsentForm> form;
    ConsentForm::Load([&](std::shared_ptr<ConsentForm> f, const std::optional<FormError>& e) {
      // Only the first failure counts: after a failed update, a load error leaves "update" in
      // place.
      if (e && failed.empty()) failed = "load";
      // Exactly one of form and error must be present.
      EXPECT_EQ(!f, e.has_value());
      form = std::move(f);
    });
    run();
    if (form) {
      form->Show([&](const std::optional<FormError>& e) {
        if (e && failed.empty()) failed = "show";
      });
      run();
    }
    EXPECT_EQ(failed, c.failingStep);
    EXPECT_NE(ConsentInformation::ConsentStatus(), ConsentStatus::Obtained);
    Application::Reset();
    // Makes the fixture's world current again before w is destroyed at the end of this pass.
    world.MakeCurrent();
  }
}

}  // namespace
}  // namespace rr
