/*
 * Converts points between world, viewport and screen space and builds the view and projection
 * matrices from the object's transform, the lens fields and the current Screen size. The screen
 * conversions are chained through viewport space, and the perspective step in both directions uses
 * UnitFrustum, which keeps them inverses of each other. Nothing is cached, so a change to a field
 * or the screen shows in the next call.
 */
#include "engine/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/render_registry.h"

namespace rr {

namespace {
// Half the view's height and width at one unit in front of the camera.
struct Frustum {
  float halfHeight, halfWidth;
};
Frustum UnitFrustum(const Camera& c) {
  // The clamp keeps the half angle below 90 degrees, where the tangent has no finite value. A 60
  // degree view gives tan(30) = 0.577.
  float halfHeight = std::tan(Mathf::Clamp(c.fieldOfView, 1e-3f, 179.0f) * Mathf::Deg2Rad * 0.5f);
  return {halfHeight, halfHeight * c.aspect()};
}
}  // namespace

Camera* Camera::main() {
  World* w = World::CurrentOrNull();
  RenderRegistry* registry = w ? w->FindSystem<RenderRegistry>() : nullptr;
  return registry ? registry->mainCamera() : nullptr;
}

void Camera::OnEnable() { RegisterRenderData(this); }
void Camera::OnDisable() { UnregisterRenderData(this); }

float Camera::aspect() const { return Screen::aspect(); }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

glm::mat4 Camera::worldToCameraMatrix() const {
  // Only position and rotation enter the pose, so the object's scale does not affect the view.
  glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
  return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
  float fovy = Mathf::Clamp(fieldOfView, 1e-3f, 179.0f) * Mathf::Deg2Rad;
  float n = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
  // The far plane is kept beyond the near one because the projection divides by their difference.
  float f = farClipPlane > n + 1e-4f ? farClipPlane : n + 1e-4f;
  return glm::perspectiveLH_NO(fovy, aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector3 local = InverseRotate(world);
  Frustum u = UnitFrustum(*this);
  // A point at local.x = local.z * halfWidth lies on the right edge: 0.5 + 0.5 = 1.
  return {0.5f + 0.5f * local.x / (local.z * u.halfWidth), 0.5f + 0.5f * local.y / (local.z * u.halfHeight), local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  Frustum u = UnitFrustum(*this);
  // The offsets grow with v.z, so at z = 0 every viewport point collapses onto the camera
  // position.
  Vector3 local{(v.x * 2 - 1) * u.halfWidth * v.z, (v.y * 2 - 1) * u.halfHeight * v.z, v.z};
  return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
  // The incoming z is ignored. The ray starts at nearClipPlane, and a second point one unit deeper
  // on the same line of sight gives its direction.
  Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  Vector3 farther = ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1});
  return Ray(nearPoint, farther - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector2& s) const { return ViewportPointToRay(ScreenToViewportPoint({s.x, s.y, 0})); }

Vector3 Camera::InverseRotate(const Vector3& world) const {
  // The position comes off before the rotation is undone, the reverse of the order in
  // ViewportToWorldPoint.
  return Inverse(transform()->rotation()) * (world - transform()->position());
}

void Camera::Describe(Inspector& in) const {
  in.Field("enabled", enabled());
  in.Field("fieldOfView", fieldOfView);
  in.Field("nearClipPlane", nearClipPlane);
  in.Field("farClipPlane", farClipPlane);
  in.Field("depth", depth);
  in.Enum("clearFlags", clearFlags == CameraClearFlags::Skybox ? "Skybox" : "SolidColor");
  in.Field("backgroundColor", backgroundColor);
  in.Field("cullingMask", cullingMask);
}

}  // namespace rr
