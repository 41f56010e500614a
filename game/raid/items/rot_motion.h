#pragma once
// A rot's little life: at rest its body bobs and breathes (squashing as it sinks); while its
// animator's "IsMove" is set it walks, bobbing faster with its feet stepping in turn. Moves
// only the parts it is given, from where they stood when it started; each rot keeps its own
// phase, so a row of them does not bob in step.
#include "engine/core/component.h"

namespace rr {

class Animator;

class RotMotion final : public Behaviour {
 public:
  Ref<Transform> body;
  Ref<Transform> leftFoot, rightFoot;  // optional
  float bobHeight = 0.035f;            // metres, at rest; walking bobs twice as high
  float bobRate = 1.4f;                // bobs a second at rest
  float stepRate = 2.6f;               // strides a second while walking
  float stepHeight = 0.07f;            // metres a foot lifts

  bool walking() const { return walking_; }

  void Start() override;
  void Update() override;
  void Describe(Inspector& in) const override;

 private:
  Ref<Animator> animator_;
  Vector3 bodyRest_{0.0f}, bodyScale_{1.0f}, leftRest_{0.0f}, rightRest_{0.0f};
  float phase_ = 0;  // radians
  bool walking_ = false;
};

}  // namespace rr
