/*
 * Answers consent requests from settings, after a delay in the ad network's queue. The static
 * ConsentInformation and ConsentForm calls forward to the current world's UserMessagingPlatform,
 * which keeps status_ and formAvailable_. Update decides whether a form is available, LoadForm
 * depends on that answer, and a successful ShowForm sets the status to Obtained.
 */
#include "sdk/user_messaging_platform.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/core/world.h"
#include "sdk/sdk_bridge_error.h"
#include "sdk/simulated_ad_network.h"

namespace rr {
namespace {

// Error codes of the consent library.
constexpr int kInternalError = 1;
constexpr int kNetworkError = 2;
constexpr int kNoFormAvailable = 3;
constexpr int kFormFailed = 4;

FormError Error(int code, const char* message) { return {code, message}; }

}  // namespace

const char* ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  return "Unknown";
}

void ConsentInformation::Update(const ConsentRequestParameters& parameters, UpdateCallback onUpdated) {
  UserMessagingPlatform::Get().Update(parameters, std::move(onUpdated));
}
bool ConsentInformation::IsConsentFormAvailable() { return UserMessagingPlatform::Get().formAvailable(); }
ConsentStatus ConsentInformation::ConsentStatus() { return UserMessagingPlatform::Get().status(); }
std::string ConsentInformation::HashedDeviceId() { return UserMessagingPlatform::Get().HashedDeviceId(); }

void ConsentForm::Load(LoadCallback onLoaded) { UserMessagingPlatform::Get().LoadForm(std::move(onLoaded)); }
void ConsentForm::Show(ShowCallback onDismissed) { UserMessagingPlatform::Get().ShowForm(std::move(onDismissed)); }

UserMessagingPlatform::UserMessagingPlatform(World& world) : network_(world.System<SimulatedAdNetwork>()) {}

UserMessagingPlatform& UserMessagingPlatform::Get() { return World::Current().System<UserMessagingPlatform>(); }

// Called before the counters move, so they count only the calls that did not throw.
void UserMessagingPlatform::CheckBridge(const char* call) const {
  if (network_.settings().bridgeThrows) throw SdkBridgeError(call);
}

// A 64-bit FNV-1a hash: each byte is xored in, then the value is multiplied, wrapping at 64 bits.
// Reading bytes as unsigned char stops those above 127 from being sign-extended. Update compares
// the 16 uppercase hex digits exactly with the listed ids, so the format matters.
std::string UserMessagingPlatform::HashedDeviceId() const {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : network_.settings().deviceId) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llX", static_cast<unsigned long long>(h));
  return out;
}

void UserMessagingPlatform::Update(const ConsentRequestParameters& parameters,
                                   ConsentInformation::UpdateCallback onUpdated) {
  CheckBridge("ConsentInformation.Update");
  ++updates_;
  const ConsentDebugSettings& debug = parameters.consentDebugSettings;
  const auto& ids = debug.testDeviceHashedIds;
  const bool debugDevice = std::find(ids.begin(), ids.end(), HashedDeviceId()) != ids.end();
  network_.Post(network_.settings().initLatency, [this, debug, debugDevice, onUpdated = std::move(onUpdated)] {
    // Stays empty on success. After an error, status_ and formAvailable_ keep their earlier
    // values.
    std::optional<FormError> error;
    if (!SimulatedAdNetwork::isReachable()) {
      error = Error(kNetworkError, "Network error: the consent information could not be read");
    } else if (network_.settings().consentUpdateFails) {
      error = Error(kInternalError, "Internal error: the consent information update failed");
    } else {
      bool eea = network_.settings().consentRegion == ConsentRegion::EEA;
      // The debug geography counts only for a listed test device, where a value other than
      // Disabled or EEA means outside the EEA.
      if (debugDevice && debug.debugGeography != DebugGeography::Disabled)
        eea = debug.debugGeography == DebugGeography::EEA;
      formAvailable_ = eea;
      // Obtained survives further updates inside the EEA, so consent is not required again. An
      // update outside it sets NotRequired, and a later one inside then gives Required.
      if (!eea)
        status_ = ConsentStatus::NotRequired;
      else if (status_ != ConsentStatus::Obtained)
        status_ = ConsentStatus::Required;
    }
    if (onUpdated) onUpdated(error);
  });
}

void UserMessagingPlatform::LoadForm(ConsentForm::LoadCallback onLoaded) {
  CheckBridge("ConsentForm.Load");
  ++formLoads_;
  // The checks run on delivery. At an unchanged latency, a LoadForm made right after Update in the
  // same frame is delivered after it, since ties run in posting order, and so sees the new
  // formAvailable_.
  network_.Post(network_.settings().initLatency, [this, onLoaded = std::move(onLoaded)] {
    std::optional<FormError> error;
    if (!SimulatedAdNetwork::isReachable())
      error = Error(kNetworkError, "Network error: the consent form could not be loaded");
    else if (!formAvailable_)
      error = Error(kNoFormAvailable, "No consent form is available");
    else if (network_.settings().consentFormFails)
      error = Error(kFormFailed, "The consent form failed to load");
    // The callback gets either a form or an error, not both.
    if (onLoaded) onLoaded(error ? nullptr : std::make_shared<ConsentForm>(), error);
  });
}

void UserMessagingPlatform::ShowForm(ConsentForm::ShowCallback onDismissed) {
  CheckBridge("ConsentForm.Show");
  ++formShows_;
  network_.Post(network_.settings().initLatency, [this, onDismissed = std::move(onDismissed)] {
    std::optional<FormError> error;
    if (network_.settings().consentShowFails)
      error = Error(kInternalError, "The consent form could not be shown");
    else
      status_ = ConsentStatus::Obtained;
    // Runs after the status change, so a callback that reads the status after a successful show
    // finds Obtained.
    if (onDismissed) onDismissed(error);
  });
}

}  // namespace rr
