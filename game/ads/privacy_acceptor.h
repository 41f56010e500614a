#pragma once
// The screen that takes the player's privacy acceptance (the splash). Once the consent form
// reports the user's consent, the ad service accepts privacy on it; the screen publishes itself
// in Current when it is created, and Current reads empty once it is gone.
#include "engine/core/object.h"

namespace rr {

class IPrivacyAcceptor {
 public:
  virtual ~IPrivacyAcceptor() = default;
  virtual void OnAcceptPrivacy() = 0;

  static inline Ref<IPrivacyAcceptor> Current;
};

}  // namespace rr
