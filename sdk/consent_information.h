#pragma once
// The consent library's stand-in: whether this phone needs the user's consent before ads are
// personalised, and the consent form that asks for it (consent_form.h). Over the simulated
// network: the region comes from consent_region=, or from the debug geography when the
// request's test-device list holds this phone's hashed id; consent_error=1 fails updates.
// Every handler runs once, on the main thread, after the network's init latency.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rr {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class DebugGeography { Disabled, EEA, NotEEA };
const char* ToString(ConsentStatus status);

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;  // the geography applies to these phones only
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings consentDebugSettings;
};

struct FormError {
  int errorCode = 0;
  std::string message;
};

class ConsentInformation {
 public:
  using UpdateCallback = std::function<void(const std::optional<FormError>& error)>;
  // Reads the consent requirements for this phone; onUpdated runs with an error or without.
  static void Update(const ConsentRequestParameters& parameters, UpdateCallback onUpdated);
  static bool IsConsentFormAvailable();
  static rr::ConsentStatus ConsentStatus();
  // This phone's id as debug settings list it.
  static std::string HashedDeviceId();
};

}  // namespace rr
