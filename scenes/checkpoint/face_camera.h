#pragma once
// Look only: turns a world-space board about the vertical to face the main camera, so its
// words read the right way from wherever the camera looks (a board seen from behind shows
// them mirrored).
#include "engine/core/component.h"

namespace rr {
class Camera;
}

namespace rr::checkpoint {

class FaceCamera final : public Behaviour {
 public:
  void LateUpdate() override;
  void Describe(Inspector& in) const override;

 private:
  Ref<Camera> camera_;
};

}  // namespace rr::checkpoint
