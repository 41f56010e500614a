#pragma once
// Sits on a guard's animated model and hands the attack clip's "PerformAttack" event to the
// guard above it.
#include "engine/core/component.h"

namespace rr {

class BaseGuardController;

class AnimationEventRelay final : public Behaviour {
 public:
  void PerformAttack();

  void Awake() override;
  void Start() override;
  void Describe(Inspector& in) const override;

 private:
  Ref<BaseGuardController> parentManager;  // the nearest guard among the parents
};

}  // namespace rr
