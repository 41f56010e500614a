#pragma once
// Stand-in for Firebase Analytics: the collection switch the ad service turns on at start-up.
// Nothing is sent anywhere; the switch and how often it was set are kept for dumps and tests.
// One per world; Get() reaches the current world's.
#include "engine/core/world_system.h"

namespace rr {

class World;

class FirebaseAnalyticsSdk : public WorldSystem {
 public:
  explicit FirebaseAnalyticsSdk(World&) {}
  static FirebaseAnalyticsSdk& Get();

  void SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
    ++switchCalls_;
  }
  bool isCollectionEnabled() const { return collectionEnabled_; }
  int switchCalls() const { return switchCalls_; }

 private:
  bool collectionEnabled_ = false;
  int switchCalls_ = 0;
};

}  // namespace rr
