/*
 * Builds the main camera, its controller and two target poses from the layout's "camera" section,
 * passing a built-in fallback with each value. The controller is given the camera's transform to
 * move, while the views are bare transforms that only mark where to stand and look.
 */
#include "scenes/checkpoint/checkpoint_camera.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/checkpoint/camera_controller.h"
#include "scenes/checkpoint/checkpoint_data.h"

namespace rr::checkpoint {

using layout::Json;

namespace {
// A pose from "position" and the point it looks at.
void Aim(Transform* t, const Json& pose, Vector3 position, Vector3 lookAt) {
  // Position comes first because LookAt turns the transform from where it stands. With the default
  // pose's fallbacks it looks along (-4, -36, 39), steeply down.
  t->SetPosition(layout::Vec3(pose, "position", position));
  t->LookAt(layout::Vec3(pose, "lookAt", lookAt));
}
}  // namespace

CheckpointCamera BuildCheckpointCamera(const Json& root) {
  const Json& c = layout::Member(root, "camera");
  GameObject* camObject = GameObject::Create("Main Camera");
  camObject->tag = Camera::kMainCameraTag;
  auto* camera = camObject->AddComponent<Camera>();
  camera->fieldOfView = layout::Number(c, "fieldOfView", 50);
  camera->farClipPlane = layout::Number(c, "farClipPlane", 400);
  camObject->AddComponent<AudioListener>();
  Aim(camObject->transform(), layout::Member(c, "default"), {3, 36, -40}, {-1, 0, -1});

  CheckpointCamera out;
  out.controller = GameObject::Create("CameraController")->AddComponent<CameraController>();
  out.controller->mainCamera = camObject->transform();
  // The controller's own initial value is the fallback, so that default is kept in one place.
  out.controller->focusSpeed = layout::Number(c, "focusSpeed", out.controller->focusSpeed);

  GameObject* views = GameObject::Create("CameraViews");
  out.salaryView = GameObject::Create("SalaryView", views->transform())->transform();
  Aim(out.salaryView, layout::Member(c, "salaryView"), {2.6f, 2.3f, 8.2f}, {0.3f, 1.2f, 4});
  out.arrestView = GameObject::Create("PoliceView", views->transform())->transform();
  // The layout key and the object are named for the police, the struct's field for the arrest; all
  // mean this one pose.
  Aim(out.arrestView, layout::Member(c, "policeView"), {-3, 6.5f, -1}, {-6, 0.8f, 8});
  return out;
}

}  // namespace rr::checkpoint
