#pragma once
// What a base asks of a guard: the guard that owns it, or one that walks in. The player's side
// of the same steps goes through PlayerCharacterController directly.
namespace rr {

class HomeBaseZone;
class PickableObject;
class Transform;

class IBaseGuard {
 public:
  virtual ~IBaseGuard() = default;
  // The base the guard defends and carries its loot home to.
  virtual void SetHomeBaseZone(HomeBaseZone* zone) = 0;
  // A character that is not the owner came into the guard's base (entering, not staying).
  virtual void OnTheftDetected(Transform& thief) = 0;
  // A character other than the guard left the guard's base.
  virtual void OnIntruderExit(Transform& intruder) = 0;
  // The item the guard carries home, null when none.
  virtual PickableObject* GetCarriedItem() const = 0;
  virtual void ClearCarriedItem() = 0;
};

}  // namespace rr
