#pragma once
// Moves the scene camera from its default view to a focus pose and back along a straight path
// with a vertical wave (up to 0.5 above the path in the first half, below it in the second),
// at focusSpeed units per second, or cuts back to the default view at once.
#include "engine/core/component.h"

namespace rr::checkpoint {

class CameraController final : public Behaviour {
 public:
  static constexpr float WaveHeight = 0.5f;
  static constexpr float WaveFrequency = 2;

  Ref<Transform> mainCamera;
  float focusSpeed = 2;  // units per second

  // Moves to the target's position and rotation. A move already running is not stopped: both
  // set the camera each frame until each ends.
  void FocusOnWorker(Transform* targetTransform);
  void ReturnToDefaultView();
  // Stops every move of this controller and puts the camera at the default pose now.
  void CutToDefaultView();

  Vector3 defaultPositionValue() const { return defaultPosition; }
  Quaternion defaultRotationValue() const { return defaultRotation; }

  void Start() override;
  void Describe(Inspector& in) const override;

 private:
  Coroutine MoveTo(Vector3 targetPosition, Quaternion targetRotation);

  Vector3 defaultPosition{0.0f};
  Quaternion defaultRotation{1, 0, 0, 0};
};

}  // namespace rr::checkpoint
