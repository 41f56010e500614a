/*
 * Looks the analytics switch up in whichever world is current.
 */
#include "sdk/firebase_analytics_sdk.h"

#include "engine/core/world.h"

namespace rr {

FirebaseAnalyticsSdk& FirebaseAnalyticsSdk::Get() { return World::Current().System<FirebaseAnalyticsSdk>(); }

}  // namespace rr
