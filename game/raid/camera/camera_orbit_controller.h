#pragma once
// The raid's third-person camera. It sits on the full-screen touch area and takes its pointer
// events: one finger drags the orbit (with inertia after release, on unscaled time), two
// fingers pinch the distance and pan the followed object and never turn it. After all updates it places the
// camera over the target's right shoulder, looking at a point above it, pulled in front of
// anything in collisionMask between the two. Angles are degrees.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace rr {

class CameraOrbitController final : public Behaviour {
 public:
  // The controller created last.
  static CameraOrbitController* Instance();

  Ref<Transform> target;           // the followed character
  Ref<Transform> cameraTransform;  // empty: the main camera
  float rotationSpeed = 0.3f;      // degrees per pixel of drag
  float inertiaTime = 0.15f;       // seconds, time scale of the inertia decay
  bool isDragging = false;
  bool GotoBack = false;           // swing behind the target's heading every frame
  Ref<Transform> AimTarget;        // where the gun aims; placed by the scene

  float pinchSpeed = 5;
  float minDistance = 2;
  float maxDistance = 20;
  bool allowPan = true;
  float panSpeed = 0.008f;         // world units per pixel
  float minPitch = 5;
  float maxPitch = 80;
  Vector3 lookOffset{0.5f, 1, 0};  // world axes, added to the target's position
  float smoothCameraRotation = 12;
  float rightOffset = 0.8f;        // along the camera's right axis
  float followSmooth = 10;
  float collisionRadius = 0.3f;
  std::uint32_t collisionMask = 0;

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  float currentDistance() const { return currentDistance_; }
  Vector2 velocity() const { return {velocityYaw, velocityPitch}; }
  // Starting values, before the camera first runs (the scene's settings).
  void SetOrbit(float yaw, float pitch, float distance) {
    yaw_ = yaw;
    pitch_ = pitch;
    currentDistance_ = distance;
  }

  void RotateCamera(const Vector2& delta);
  void HandleTouchZoomPan();
  void ApplyInertia();
  void UpdateCamera();
  void PanTarget(float x, float y);
  // Where the camera may stand on the way from lookAt to desiredPos.
  Vector3 ResolveCameraCollision(const Vector3& lookAt, const Vector3& desiredPos) const;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void Describe(Inspector& in) const override;

 private:
  float yaw_ = 0;                  // never wrapped
  float pitch_ = 20;
  float velocityYaw = 0;           // degrees per second
  float velocityPitch = 0;
  Vector2 lastDragPos{0.0f};
  int dragPointer_ = 0;            // the pointer that turns the orbit while isDragging
  float currentDistance_ = 10;
};

}  // namespace rr
