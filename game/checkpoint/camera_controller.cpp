/*
 * Moves the camera with a coroutine that blends from the pose it finds at its start to a fixed
 * target pose. Start records the default pose, which both ways back to the default view rely on.
 * The camera is held by Ref and fetched again after every wait, so a move ends quietly once the
 * camera is gone.
 */
#include "game/checkpoint/camera_controller.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace rr::checkpoint {

namespace {
constexpr float kPi = 3.14159265358979f;
}

void CameraController::Start() {
  if (Transform* cam = mainCamera.get()) {
    defaultPosition = cam->position();
    defaultRotation = cam->rotation();
  }
}

void CameraController::FocusOnWorker(Transform* targetTransform) {
  if (!targetTransform || !mainCamera) return;
  // The pose is copied here, so a target that walks on is not followed.
  StartCoroutine(MoveTo(targetTransform->position(), targetTransform->rotation()));
}

void CameraController::ReturnToDefaultView() {
  if (!mainCamera) return;
  StartCoroutine(MoveTo(defaultPosition, defaultRotation));
}

void CameraController::CutToDefaultView() {
  // Moves must stop first, or one still running would pull the camera away again on its next
  // frame.
  StopAllCoroutines();
  if (Transform* cam = mainCamera.get()) cam->SetPositionAndRotation(defaultPosition, defaultRotation);
}

Coroutine CameraController::MoveTo(Vector3 targetPosition, Quaternion targetRotation) {
  Transform* cam = mainCamera.get();
  if (!cam) co_return;
  const Vector3 startPosition = cam->position();
  const Quaternion startRotation = cam->rotation();
  // A speed that is not positive jumps, as a zero distance does.
  const float duration = focusSpeed > 0 ? Distance(startPosition, targetPosition) / focusSpeed : 0.0f;
  // With a duration of 0 the body never runs, so t is never a division by zero. A distance of 6 at
  // speed 2 takes 3 seconds.
  for (float elapsed = 0; elapsed < duration;) {
    cam = mainCamera.get();
    if (!cam) co_return;
    const float t = elapsed / duration;
    const float k = Mathf::Clamp01(t);
    // The sine makes one full turn: +0.5 at t = 0.25, 0 at 0.5 and -0.5 at 0.75.
    const Vector3 wave = Vec3::up * (WaveHeight * std::sin(t * kPi * WaveFrequency));
    cam->SetPositionAndRotation(startPosition + (targetPosition - startPosition) * k + wave,
                                Slerp(startRotation, targetRotation, k));
    elapsed += Time::deltaTime();
    co_await NextFrame();
  }
  // The loop's last pose falls short of the target, so the exact pose is set here.
  if (Transform* c = mainCamera.get()) c->SetPositionAndRotation(targetPosition, targetRotation);
}

void CameraController::Describe(Inspector& in) const {
  in.Field("mainCamera", mainCamera);
  in.Field("focusSpeed", focusSpeed);
  in.Field("defaultPosition", defaultPosition);
  in.Field("defaultRotation", defaultRotation);
}

}  // namespace rr::checkpoint
