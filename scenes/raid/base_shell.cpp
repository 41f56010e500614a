/*
 * Puts a base together from primitive shapes under the zone's transform. Walls are placed in world
 * space and get colliders, while the floor and banner are placed in the zone's space and are looks
 * only. The two agree only while the zone stands unrotated at shell.center; otherwise the walls
 * would come apart from the floor and banner.
 */
#include "scenes/raid/base_shell.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"

namespace rr {

namespace {

// The position is in world space but the size is a local scale, so the zone must be unscaled for
// the wall to come out at the given size. The collider gets no size of its own here and relies on
// that scale.
void Wall(const char* name, Transform* zone, const Vector3& worldCenter, const Vector3& size, Color color) {
  GameObject* g = GameObject::Create(name, zone);
  g->layer = LayerMask::NameToLayer("Default");
  g->transform()->SetPosition(worldCenter);
  g->transform()->SetLocalScale(size);
  auto* look = g->AddComponent<MeshRenderer>();
  look->primitive = PrimitiveType::Box;
  look->color = color;
  g->AddComponent<BoxCollider>();
}

// A look only, at a position in the zone's space.
void MeshLook(const char* name, Transform* zone, const Vector3& local, PrimitiveType shape, const Vector3& scale,
              Color color) {
  GameObject* g = GameObject::Create(name, zone);
  g->transform()->SetLocalPosition(local);
  g->transform()->SetLocalScale(scale);
  auto* look = g->AddComponent<MeshRenderer>();
  look->primitive = shape;
  look->color = color;
}

}  // namespace

Transform* BuildBaseShell(Transform* zone, const BaseShell& shell) {
  const Vector3& center = shell.center;
  const Vector3& size = shell.size;
  GameObject* floor = GameObject::Create("Floor", zone);
  // Raised by half its thickness, so the slab runs from 0 to 0.02 above the zone's origin.
  floor->transform()->SetLocalPosition({0, 0.01f, 0});
  floor->transform()->SetLocalScale({size.x, 0.02f, size.z});
  auto* floorLook = floor->AddComponent<MeshRenderer>();
  floorLook->primitive = PrimitiveType::Box;
  floorLook->color = shell.floorColor;
  floorLook->castShadows = false;

  const float t = 0.4f, hx = size.x * 0.5f, hz = size.z * 0.5f, y = center.y + shell.wallHeight * 0.5f;
  // A signed offset from the centre to the open side. The back wall subtracts it and the front
  // pieces add it, so this one sign turns the whole base round.
  const float front = shell.opensNorth ? hz : -hz;
  // The width of each front piece: a base 12 wide with an opening of 4 gets two pieces of 4,
  // centred at -4 and +4, which leaves -2 to 2 free. The opening must be narrower than the base.
  const float side = (size.x - shell.openingWidth) * 0.5f;
  const Color c = shell.wallColor;
  Wall("BackWall", zone, {center.x, y, center.z - front}, {size.x, shell.wallHeight, t}, c);
  Wall("LeftWall", zone, {center.x - hx, y, center.z}, {t, shell.wallHeight, size.z}, c);
  Wall("RightWall", zone, {center.x + hx, y, center.z}, {t, shell.wallHeight, size.z}, c);
  Wall("FrontWallLeft", zone, {center.x - hx + side * 0.5f, y, center.z + front}, {side, shell.wallHeight, t}, c);
  Wall("FrontWallRight", zone, {center.x + hx - side * 0.5f, y, center.z + front}, {side, shell.wallHeight, t}, c);

  // The banner: a pole at the back corner and a flag in the owner's colour with a pale stripe.
  const float back = -front, corner = hx - 0.5f, pole = shell.wallHeight + 2.4f;
  // Dividing by hz leaves just the sign of back, so the foot stands 0.5 inside the back edge: with
  // hz 5 and a north opening, z is -4.5. The depth must not be zero.
  const Vector3 foot(corner, 0, back * (hz - 0.5f) / hz);
  // A cylinder is 2 units tall at scale 1, hence the half height as its scale. Walls of 1.2 give a
  // pole of 3.6, centred at 1.8 with its foot on the ground.
  MeshLook("BannerPole", zone, {foot.x, pole * 0.5f, foot.z}, PrimitiveType::Cylinder, {0.1f, pole * 0.5f, 0.1f},
           Color::FromHex(0x3A3A42));
  MeshLook("BannerFlag", zone, {foot.x - 0.62f, pole - 0.42f, foot.z}, PrimitiveType::Box, {1.1f, 0.7f, 0.05f},
           shell.bannerColor);
  // Slightly wider and thicker than the flag, so the stripe stands out on both faces and doesn't
  // flicker against them.
  MeshLook("BannerStripe", zone, {foot.x - 0.62f, pole - 0.42f, foot.z}, PrimitiveType::Box, {1.12f, 0.14f, 0.07f},
           Color::Lerp(shell.bannerColor, Color::white(), 0.7f));
  MeshLook("BannerTop", zone, {foot.x, pole + 0.06f, foot.z}, PrimitiveType::Sphere, Vector3(0.2f),
           Color::FromHex(0xE8C04A));

  return GameObject::Create("BaseTargetPos", zone)->transform();
}

}  // namespace rr
