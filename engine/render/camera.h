#pragma once
// A perspective camera looking along its object's +z. Screen points are pixels from the
// bottom-left corner (see Screen) with z the distance in front of the camera along its
// forward axis, in world units; viewport points are the same with x and y in 0..1.
#include <cstdint>

#include <glm/mat4x4.hpp>

#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"

namespace rr {

enum class CameraClearFlags { Skybox, SolidColor };

class Camera final : public Behaviour {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;  // world units
  float farClipPlane = 1000;
  float depth = 0;             // cameras draw in ascending depth
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  std::uint32_t cullingMask = LayerMask::All;

  // The first enabled camera on an active object tagged "MainCamera", in creation order;
  // null when there is none.
  static Camera* main();

  void OnEnable() override;
  void OnDisable() override;

  // The screen's width / height.
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  glm::mat4 worldToCameraMatrix() const;  // view matrix, left-handed: +z in front
  glm::mat4 projectionMatrix() const;     // maps camera space to clip space (z in -1..1)

  // A point behind the camera has a negative z (x and y are then mirrored); a point on the
  // camera plane gives non-finite x and y.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the camera position through the screen point (z ignored).
  Ray ScreenPointToRay(const Vector2& screen) const;
  Ray ScreenPointToRay(const Vector3& screen) const { return ScreenPointToRay(Vector2(screen)); }
  Ray ViewportPointToRay(const Vector3& viewport) const;

  void Describe(Inspector& in) const override;

 private:
  Vector3 InverseRotate(const Vector3& world) const;  // world point into camera space
};

}  // namespace rr
