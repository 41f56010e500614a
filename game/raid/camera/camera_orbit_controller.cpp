/*
 * Turns pointer and touch input into a yaw, a pitch and a distance, then derives the camera's
 * place from them once per frame. Drag events change the angles at once and leave a velocity
 * behind, which ApplyInertia spends after release. UpdateCamera computes the wanted spot from the
 * target, shortens it at walls and eases the camera toward it. Input handlers never move the
 * camera themselves.
 */
#include "game/raid/camera/camera_orbit_controller.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/ui/pointer_event_data.h"
#include "game/raid/hud/vantorra_game_manager.h"
#include "game/raid/player/player_character_controller.h"

namespace rr {

namespace {
Ref<CameraOrbitController> instance;
constexpr float kStopSpeed = 0.01f;      // degrees per second; slower inertia stops dead
constexpr float kWallGap = 0.1f;         // kept between the camera sphere and a wall
// The share of the remaining gap to close this frame: rate 10 at 0.02 s gives 0.2. The clamp stops
// a long frame from overshooting the goal.
float Blend(float rate, float dt) { return Mathf::Clamp01(dt * rate); }
}  // namespace

CameraOrbitController* CameraOrbitController::Instance() { return instance.get(); }

void CameraOrbitController::Awake() { instance = this; }

void CameraOrbitController::Start() {
  if (!cameraTransform)
    if (Camera* main = Camera::main()) cameraTransform = main->transform();
  if (!target)
    if (VantorraGameManager* manager = VantorraGameManager::Instance())
      if (PlayerCharacterController* player = manager->CurrentPlayerSteal.get()) target = player->transform();
  // With a target, its heading replaces any starting yaw, so the camera begins behind it.
  if (Transform* t = target.get()) yaw_ = t->eulerAngles().y;
  // SetOrbit stores its values unchecked, so pitch and distance are brought into range here.
  pitch_ = Mathf::Clamp(pitch_, minPitch, maxPitch);
  currentDistance_ = Mathf::Clamp(currentDistance_, minDistance, maxDistance);
}

// Placement comes last so that this frame's zoom, pan and inertia already show in it.
void CameraOrbitController::LateUpdate() {
  HandleTouchZoomPan();
  ApplyInertia();
  UpdateCamera();
}

// ---- Pointer events from the touch area ----

// The orbit follows one finger: the one that pressed first. A second finger makes the gesture a
// pinch or a pan, which turns nothing, until the fingers lift (the wheel and the right-button
// drag arrive as such two-finger gestures too).
void CameraOrbitController::OnPointerDown(PointerEventData& e) {
  if (isDragging) return;
  isDragging = true;
  dragPointer_ = e.pointerId;
  velocityYaw = 0;
  velocityPitch = 0;
  lastDragPos = e.position;
}

void CameraOrbitController::OnDrag(PointerEventData& e) {
  if (!isDragging || e.pointerId != dragPointer_) return;
  const Vector2 delta = e.position - lastDragPos;
  // Updated even during a two-finger gesture; otherwise the first one-finger drag afterwards would
  // turn the orbit by the whole distance moved meanwhile.
  lastDragPos = e.position;
  if (Input::touchCount() >= 2) {
    // Clearing the speed keeps the orbit from coasting on after a pinch or pan.
    velocityYaw = velocityPitch = 0;
    return;
  }
  RotateCamera(delta);
}

void CameraOrbitController::OnPointerUp(PointerEventData& e) {
  if (e.pointerId == dragPointer_) isDragging = false;
}

// ---- Steps ----

void CameraOrbitController::HandleTouchZoomPan() {
  if (Input::touchCount() != 2) return;
  Touch t0 = Input::GetTouch(0), t1 = Input::GetTouch(1);
  Vector2 p0 = t0.position, p1 = t1.position;
  // Where each finger was before this frame's movement, so the pinch and pan below are changes per
  // frame.
  Vector2 q0 = p0 - t0.deltaPosition, q1 = p1 - t1.deltaPosition;

  // Spreading the fingers brings the camera closer.
  float pinch = Distance(p0, p1) - Distance(q0, q1);
  // With pinchSpeed 5, spreading the fingers by 20 pixels brings the camera 20 * 5 * 0.01 = 1 unit
  // closer.
  currentDistance_ = Mathf::Clamp(currentDistance_ - pinch * pinchSpeed * 0.01f, minDistance, maxDistance);

  if (allowPan) {
    Vector2 m = (p0 + p1) * 0.5f - (q0 + q1) * 0.5f;
    // Negated so that the view follows the fingers: moving them right shifts the target left.
    PanTarget(-m.x * panSpeed, -m.y * panSpeed);
  }
}

void CameraOrbitController::PanTarget(float x, float y) {
  Transform* t = target.get();
  if (!t) return;
  Vector3 right = cameraTransform ? cameraTransform->right() : Vec3::right;
  t->SetPosition(t->position() + right * x + Vec3::up * y);
}

void CameraOrbitController::RotateCamera(const Vector2& delta) {
  yaw_ += delta.x * rotationSpeed;
  // An upward drag lowers the pitch, hence the minus here and in velocityPitch. At 0.3 degrees per
  // pixel, 10 pixels turn 3 degrees; over a 0.02 s frame that leaves a speed of 150 degrees per
  // second.
  pitch_ = Mathf::Clamp(pitch_ - delta.y * rotationSpeed, minPitch, maxPitch);
  // Two drag events in one frame (or a first frame of zero length) give no speed to measure.
  float dt = Time::unscaledDeltaTime();
  if (dt <= 0) return;
  velocityYaw = delta.x * rotationSpeed / dt;
  velocityPitch = -delta.y * rotationSpeed / dt;
}

void CameraOrbitController::ApplyInertia() {
  // Touches and the mouse button are checked as well as isDragging, because a second finger can
  // still be down after the dragging one has lifted.
  if (isDragging || Input::touchCount() > 0 || Input::GetMouseButton(0)) return;
  if (std::fabs(velocityYaw) <= kStopSpeed && std::fabs(velocityPitch) <= kStopSpeed) {
    velocityYaw = 0;
    velocityPitch = 0;
    return;
  }
  float t = Time::unscaledDeltaTime();
  yaw_ += velocityYaw * t;
  pitch_ = Mathf::Clamp(pitch_ + velocityPitch * t, minPitch, maxPitch);
  // The speed loses t / inertiaTime of itself each frame: 0.03 s of 0.15 s takes away a fifth. An
  // inertiaTime of zero or less ends the coasting after this one step.
  float decay = inertiaTime > 0 ? Mathf::Clamp01(t / inertiaTime) : 1.0f;
  velocityYaw *= 1 - decay;
  velocityPitch *= 1 - decay;
}

void CameraOrbitController::UpdateCamera() {
  Transform* t = target.get();
  Transform* camT = cameraTransform.get();
  if (!t || !camT) return;
  float dt = Time::deltaTime();

  if (GotoBack) {
    // The shorter way round to the target's heading.
    float d = Mathf::Repeat(t->eulerAngles().y - yaw_, 360);
    // Repeat yields 0 to 360, even for an unwrapped yaw. Heading 350 with yaw 10 gives 340, which
    // becomes -20, so the camera turns back 20 degrees instead of going round.
    if (d > 180) d -= 360;
    yaw_ += d * Blend(smoothCameraRotation, dt);
  }

  Quaternion r = Euler(pitch_, yaw_, 0);
  // lookOffset stays on world axes while the shoulder offset turns with the orbit, so the target
  // keeps to the same side of the view from every angle.
  Vector3 lookAt = t->position() + lookOffset + (r * Vec3::right) * rightOffset;
  Vector3 desired = lookAt + (r * Vec3::back) * currentDistance_;
  // The wall check runs on the goal, not on the eased position set below, so the camera takes a
  // few frames to draw in.
  Vector3 goal = ResolveCameraCollision(lookAt, desired);

  camT->SetPosition(camT->position() + (goal - camT->position()) * Blend(followSmooth, dt));
  camT->LookAt(lookAt, Vec3::up);
}

Vector3 CameraOrbitController::ResolveCameraCollision(const Vector3& lookAt, const Vector3& desiredPos) const {
  Vector3 dir = Normalized(desiredPos - lookAt);
  float distance = Distance(desiredPos, lookAt);
  RaycastHit hit;
  // Casting a sphere instead of a ray keeps collisionRadius of room around the camera. Triggers
  // are ignored, so volumes such as base zones do not pull it in.
  if (Physics::SphereCast(lookAt, collisionRadius, dir, hit, distance, collisionMask, QueryTriggerInteraction::Ignore))
    return lookAt + dir * (hit.distance - kWallGap);
  return desiredPos;
}

void CameraOrbitController::Describe(Inspector& in) const {
  in.Field("target", target);
  in.Field("cameraTransform", cameraTransform);
  in.Field("rotationSpeed", rotationSpeed);
  in.Field("inertiaTime", inertiaTime);
  in.Field("yaw", yaw_);
  in.Field("pitch", pitch_);
  in.Field("velocityYaw", velocityYaw);
  in.Field("velocityPitch", velocityPitch);
  in.Field("isDragging", isDragging);
  in.Field("GotoBack", GotoBack);
  in.Field("lastDragPos", lastDragPos);
  in.Field("AimTarget", AimTarget);
  in.Field("pinchSpeed", pinchSpeed);
  in.Field("minDistance", minDistance);
  in.Field("maxDistance", maxDistance);
  in.Field("currentDistance", currentDistance_);
  in.Field("allowPan", allowPan);
  in.Field("panSpeed", panSpeed);
  in.Field("minPitch", minPitch);
  in.Field("maxPitch", maxPitch);
  in.Field("lookOffset", lookOffset);
  in.Field("smoothCameraRotation", smoothCameraRotation);
  in.Field("rightOffset", rightOffset);
  in.Field("followSmooth", followSmooth);
  in.Field("collisionRadius", collisionRadius);
  in.Field("collisionMask", collisionMask);
}

}  // namespace rr
