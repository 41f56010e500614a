#pragma once
// A pad beside the player's base that closes the base behind its gates: a Free pad on
// contact, a Reward pad after each watched video. A used Free pad switches off until the lock
// it gave has run out; a Reward pad stays usable and every paid video adds another
// LockDuration.
#include "engine/core/component.h"

namespace rr {

class Collider;
class HomeBaseZone;

class ZoneLockTrigger final : public Behaviour {
 public:
  enum class TriggerType { Free = 0, Reward = 1 };

  TriggerType triggerType = TriggerType::Free;
  Ref<HomeBaseZone> baseZone;  // the base the pad locks
  float LockDuration = 60;     // seconds of lock per use
  Ref<GameObject> Particles;   // shown while the pad can be used

  // Locks the base and switches the pad off until the base opens again.
  void LockFreeTrigger();
  // Asks for a rewarded video; its reward adds LockDuration to the base's lock.
  void ShowRewardVideo();

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void Describe(Inspector& in) const override;

 private:
  void ReArm();

  Ref<Collider> col;  // the pad's own trigger volume
};

const char* ToString(ZoneLockTrigger::TriggerType type);

}  // namespace rr
