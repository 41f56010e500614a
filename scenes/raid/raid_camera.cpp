/*
 * Creates the main camera object and connects it to the orbit controller that the HUD already
 * owns, so hud.orbit must be set before the call. The controller receives the camera's transform,
 * its tuning and its starting orbit, and finally an aim target that rides in front of the camera.
 */
#include "scenes/raid/raid_camera.h"

#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/render/camera.h"
#include "game/raid/camera/camera_orbit_controller.h"
#include "scenes/raid/raid_hud.h"

namespace rr {

using layout::Json;

void BuildRaidCamera(const Json& root, RaidHud& hud) {
  const Json& c = layout::Member(root, "camera");
  GameObject* camObject = GameObject::Create("Main Camera");
  camObject->tag = Camera::kMainCameraTag;
  auto* camera = camObject->AddComponent<Camera>();
  camera->fieldOfView = layout::Number(c, "fieldOfView", 55);
  camera->farClipPlane = layout::Number(c, "farClipPlane", 400);
  camObject->AddComponent<AudioListener>();

  CameraOrbitController* orbit = hud.orbit;
  orbit->cameraTransform = camObject->transform();
  // From here on the controller's current values serve as fallbacks, so a key left out of the data
  // leaves that setting alone.
  orbit->rotationSpeed = layout::Number(c, "rotationSpeed", orbit->rotationSpeed);
  orbit->inertiaTime = layout::Number(c, "inertiaTime", orbit->inertiaTime);
  orbit->minDistance = layout::Number(c, "minDistance", orbit->minDistance);
  orbit->maxDistance = layout::Number(c, "maxDistance", orbit->maxDistance);
  orbit->minPitch = layout::Number(c, "minPitch", orbit->minPitch);
  orbit->maxPitch = layout::Number(c, "maxPitch", orbit->maxPitch);
  orbit->lookOffset = layout::Vec3(c, "lookOffset", orbit->lookOffset);
  orbit->rightOffset = layout::Number(c, "rightOffset", orbit->rightOffset);
  orbit->followSmooth = layout::Number(c, "followSmooth", orbit->followSmooth);
  orbit->collisionRadius = layout::Number(c, "collisionRadius", orbit->collisionRadius);
  orbit->pinchSpeed = layout::Number(c, "pinchSpeed", orbit->pinchSpeed);
  orbit->panSpeed = layout::Number(c, "panSpeed", orbit->panSpeed);
  // Characters on the "Player" and "Enemy" layers are not in this mask, so only scenery and ground
  // count as obstacles.
  orbit->collisionMask = LayerMask::GetMask({"Default", "Ground"});
  // Comes after the limits and offsets, so they are in force when the first orbit is set. The
  // pitch is read again below with the same key and fallback; keep the two alike, or the aim is no
  // longer level at the start.
  orbit->SetOrbit(0, layout::Number(c, "pitch", 18), layout::Number(c, "distance", 6.5f));

  // Raised by the starting pitch, so at that pitch a shot flies level over the ground; looking
  // further down or up aims the gun down or up with it.
  const float pitch = layout::Number(c, "pitch", 18);
  const float reach = layout::Number(c, "aimDistance", 40);
  GameObject* aim = GameObject::Create("AimTarget", camObject->transform());
  // The tangent turns the pitch into height at that reach: 18 degrees over 40 m is about 13 m up.
  // Seen from the camera the target lies 18 degrees above the view axis, which cancels a downward
  // pitch of 18. With the camera at 30 degrees the line slopes 12 degrees down.
  aim->transform()->SetLocalPosition({0, reach * std::tan(pitch * Mathf::Deg2Rad), reach});
  orbit->AimTarget = aim->transform();
}

}  // namespace rr
