/*
 * Places the sprite on the camera's view axis and sizes it from the view frustum at that distance,
 * once in Start and again in LateUpdate. Start fills both references that ResizeAndPosition reads,
 * so the per-frame pass looks up no component. A camera set beforehand is kept.
 */
#include "game/raid/camera/fit_sprite_to_perspective_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace rr {

void FitSpriteToPerspectiveCamera::Start() {
  if (!cam) cam = Camera::main();
  sr = GetComponent<SpriteRenderer>();
  ResizeAndPosition();
}

void FitSpriteToPerspectiveCamera::LateUpdate() { ResizeAndPosition(); }

float FitSpriteToPerspectiveCamera::ScreenFactor() const {
  return std::max(referenceResolution.x / static_cast<float>(Screen::width()),
                  referenceResolution.y / static_cast<float>(Screen::height()));
}

void FitSpriteToPerspectiveCamera::ResizeAndPosition() {
  Camera* c = cam.get();
  SpriteRenderer* sprite = sr.get();
  if (!c || !sprite) return;
  Transform* view = c->transform();
  Transform* t = transform();
  t->SetPosition(view->position() + view->forward() * distanceFromCamera);
  t->SetRotation(LookRotation(view->forward(), view->up()));

  // fieldOfView is the full vertical angle, so half of it spans half the height. At 60 degrees and
  // distance 1000 the view is 2 * 1000 * tan(30°), about 1155 units high.
  float viewHeight = 2 * distanceFromCamera * std::tan(c->fieldOfView * 0.5f * Mathf::Deg2Rad);
  float viewWidth = viewHeight * c->aspect();
  // The sprite's own size: the placed bounds would feed this frame's scale into the next.
  Vector3 size = sprite->localBounds().size();
  if (size.x <= 0 || size.y <= 0) return;
  // The larger ratio covers both axes; the smaller would leave a gap. A 2000 by 1000 view over a
  // 10 by 10 sprite gives max(200, 100) = 200.
  float fit = std::max(viewWidth / size.x, viewHeight / size.y);
  float scale = fit * ScreenFactor();
  t->SetLocalScale(Vector3(scale));
}

void FitSpriteToPerspectiveCamera::Describe(Inspector& in) const {
  in.Field("cam", cam);
  in.Field("distanceFromCamera", distanceFromCamera);
  in.Field("referenceResolution", referenceResolution);
  in.Field("sr", sr);
}

}  // namespace rr
