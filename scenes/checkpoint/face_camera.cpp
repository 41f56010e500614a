#include "scenes/checkpoint/face_camera.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace rr::checkpoint {

void FaceCamera::LateUpdate() {
  if (!camera_) camera_ = Camera::main();
  const Camera* cam = camera_.get();
  if (!cam) return;
  // A board's words read from its -z side: point +z away from the camera.
  Vector3 away = transform()->position() - cam->transform()->position();
  away.y = 0;
  transform()->SetForward(away);
}

void FaceCamera::Describe(Inspector& in) const { in.Field("camera", camera_); }

}  // namespace rr::checkpoint
