#pragma once
// The state behind ConsentInformation and ConsentForm, one per world: the consent status this
// run has reached and what was asked of the library (for tests and dumps).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/world_system.h"
#include "sdk/consent_form.h"
#include "sdk/consent_information.h"

namespace rr {

class World;
class SimulatedAdNetwork;

class UserMessagingPlatform : public WorldSystem {
 public:
  explicit UserMessagingPlatform(World& world);
  static UserMessagingPlatform& Get();

  void Update(const ConsentRequestParameters& parameters, ConsentInformation::UpdateCallback onUpdated);
  void LoadForm(ConsentForm::LoadCallback onLoaded);
  void ShowForm(ConsentForm::ShowCallback onDismissed);

  ConsentStatus status() const { return status_; }
  bool formAvailable() const { return formAvailable_; }
  // FNV-1a of the phone's advertising id (device_id=), as 16 upper-case hex digits.
  std::string HashedDeviceId() const;
  int updates() const { return updates_; }
  int formLoads() const { return formLoads_; }
  int formShows() const { return formShows_; }

 private:
  void CheckBridge(const char* call) const;
  SimulatedAdNetwork& network_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool formAvailable_ = false;
  int updates_ = 0, formLoads_ = 0, formShows_ = 0;
};

}  // namespace rr
