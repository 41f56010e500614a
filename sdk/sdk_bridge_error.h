#pragma once
// What a stand-in SDK call throws when the simulated network says the native bridge is
// missing (bridge_throws=1): the failure mode callers of an outside SDK have to survive.
#include <stdexcept>
#include <string>

namespace rr {

class SdkBridgeError : public std::runtime_error {
 public:
  explicit SdkBridgeError(const std::string& call) : std::runtime_error("SDK bridge unavailable: " + call) {}
};

}  // namespace rr
