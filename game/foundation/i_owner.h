#pragma once
// The owner of a base and of the items secured in it: the player character or a guard.
#include <string>

namespace rr {

class Transform;

class IOwner {
 public:
  virtual ~IOwner() = default;
  // An item has just been secured in a slot of the owner's base (slotIndex is informational).
  virtual void OnItemPlaced(int slotIndex) = 0;
  // A character that is not the owner has come into the owner's base.
  virtual void OnUnauthorizedAccess(Transform& intruder) = 0;
  // "Player Base" or "Enemy Base".
  virtual std::string GetOwnerName() const = 0;
};

}  // namespace rr
