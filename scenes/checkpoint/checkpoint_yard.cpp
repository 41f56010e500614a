/*
 * Lays out the ground, the fences and the buildings around the workers' road from the layout data.
 * Solid boxes on the Default layer form what walkers must go round, while flat patches and
 * decorative shapes carry only looks. Wall is the common piece for fences and rooms, and Sign is
 * also used outside the yard. Heights are measured from y = 0, the top of the ground slab.
 */
#include "scenes/checkpoint/checkpoint_yard.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "scenes/checkpoint/face_camera.h"
#include "scenes/common/props.h"
#include "scenes/common/scene_widgets.h"

namespace rr::checkpoint {

using layout::Json;

namespace {

int Layer(const char* name) { return LayerMask::NameToLayer(name); }

// A flat patch of colour just above the ground; no collider, so it never changes the mesh.
void Patch(const std::string& name, Transform* env, const Vector3& center, Vector2 size, Color color) {
  props::Look(name, env, PrimitiveType::Box, center, {size.x, 0.02f, size.y}, color);
}

// The two ends are plan points, so the y of a Vector2 here means world z. The box is made with its
// length along its own z axis and then turned.
void Wall(const std::string& name, Transform* env, Vector2 from, Vector2 to, float height, float thickness, Color color) {
  const Vector2 d = to - from;
  const float length = Magnitude(d);
  // Ends less than a centimetre apart give no usable direction, so no wall is built.
  if (length < 0.01f) return;
  const Vector2 mid = (from + to) * 0.5f;
  // The arguments are x first because yaw is measured from +z: a wall from (0, 0) to (3, 0) gets a
  // yaw of 90 and a length of 3.
  const float yaw = std::atan2(d.x, d.y) * Mathf::Rad2Deg;
  props::SolidBox(name, env, {mid.x, height * 0.5f, mid.y}, Euler(0, yaw, 0), {thickness, height, length}, color,
                  Layer("Default"));
}

// The width is the clear opening between the posts. For a width of 6 the posts, 0.6 thick, are
// centred 3.3 m from the middle, so their inner faces are exactly 3 m away on each side.
void Gate(const Json& g, Transform* env, float fenceHeight) {
  const std::string name = layout::String(g, "name", "Gate");
  const Vector2 c = layout::Vec2(g, "center", {0, 0});
  const float half = layout::Number(g, "width", 6) * 0.5f;
  const Color color = layout::Colour(g, "color", Color::FromHex(0x2F5D8A));
  // A fence of 2.2 m gives posts 4 m tall, with the beam filling the top 0.6 m.
  const float top = fenceHeight + 1.8f;
  for (float side : {-1.0f, 1.0f})
    props::SolidBox(name + (side < 0 ? "PostWest" : "PostEast"), env, {c.x + side * (half + 0.3f), top * 0.5f, c.y},
                    Quat::identity, {0.6f, top, 0.6f}, color, Layer("Default"));
  // The extra 1.2 m carries the beam to the outer faces of both posts. It is only a look, so it
  // does not close the gate to walkers.
  props::Look(name + "Beam", env, PrimitiveType::Box, {c.x, top - 0.3f, c.y}, {half * 2 + 1.2f, 0.6f, 0.5f}, color);
  Sign(name + "Sign", env, {c.x, top + 0.5f, c.y}, layout::String(g, "label", ""), half * 2);
}

// A room of four walls with a doorway in its west wall, a floor colour and a sign.
void Room(const std::string& name, Transform* env, const Json& r) {
  const Vector3 c = layout::Vec3(r, "center", Vec3::zero);
  const Vector3 s = layout::Vec3(r, "size", {6, 2.8f, 6});
  const float door = layout::Number(r, "door", 2);
  const Color color = layout::Colour(r, "color", Color::FromHex(0x7FB8D9));
  // The size is measured between the centre lines of the walls, so the clear space inside is 0.25
  // m less each way.
  const float x0 = c.x - s.x * 0.5f, x1 = c.x + s.x * 0.5f, z0 = c.z - s.z * 0.5f, z1 = c.z + s.z * 0.5f;
  Wall(name + "North", env, {x0, z1}, {x1, z1}, s.y, 0.25f, color);
  Wall(name + "South", env, {x0, z0}, {x1, z0}, s.y, 0.25f, color);
  Wall(name + "East", env, {x1, z0}, {x1, z1}, s.y, 0.25f, color);
  // The west wall is made as two pieces with the doorway between them. A room centred on z = 9, 8
  // m deep with a door of 2, gets pieces from 5 to 8 and from 10 to 13. The door must not be wider
  // than the room is deep, or the pieces would run outwards past the corners.
  Wall(name + "WestA", env, {x0, z0}, {x0, c.z - door * 0.5f}, s.y, 0.25f, color);
  Wall(name + "WestB", env, {x0, c.z + door * 0.5f}, {x0, z1}, s.y, 0.25f, color);
  // The floor's top is at 0.04, above the yard's fallback top of 0.02, so the two surfaces do not
  // flicker into each other.
  Patch(name + "Floor", env, {c.x, 0.03f, c.z}, {s.x - 0.3f, s.z - 0.3f}, layout::Colour(r, "floor", Color::white()));
  Sign(name + "Sign", env, {c.x, s.y + 0.6f, z0 - 0.2f}, layout::String(r, "label", ""), s.x * 0.8f);
}

// The fittings are placed from the room's center and size: with the fallbacks the heads hang at x
// = 17.5 and z = 7, 9 and 11. Their spacing of 2 m is fixed and does not grow with the room.
void Shower(const Json& root, Transform* env) {
  const Json& room = layout::Member(layout::Member(root, "shower"), "room");
  Room("Shower", env, room);
  const Vector3 c = layout::Vec3(room, "center", {14.5f, 0, 9});
  const Vector3 s = layout::Vec3(room, "size", {7, 2.8f, 8});
  const Color pipe = Color::FromHex(0xC0C6CC);
  for (float dz : {-2.0f, 0.0f, 2.0f}) {  // shower heads on the east wall
    props::Look("ShowerPipe", env, PrimitiveType::Box, {c.x + s.x * 0.5f - 0.25f, 1.4f, c.z + dz}, {0.08f, 2.6f, 0.08f}, pipe);
    props::Look("ShowerHead", env, PrimitiveType::Cylinder, {c.x + s.x * 0.5f - 0.5f, 2.5f, c.z + dz}, {0.4f, 0.05f, 0.4f}, pipe);
  }
}

void Booth(const Json& root, Transform* env) {
  const Json& b = layout::Member(root, "booth");
  const Vector3 c = layout::Vec3(b, "center", {3.4f, 0, 4});
  const Vector3 s = layout::Vec3(b, "size", {2.4f, 2.6f, 3});
  const Color color = layout::Colour(b, "color", Color::FromHex(0x2F5D8A));
  // Only this base is solid. The window starts at its top, y = 1, and the desk rests there too.
  props::SolidBox("BoothBase", env, {c.x, 0.5f, c.z}, Quat::identity, {s.x, 1.0f, s.z}, color, Layer("Default"));
  props::Look("BoothWindow", env, PrimitiveType::Box, {c.x, 1.6f, c.z}, {s.x * 0.9f, 1.2f, s.z * 0.9f},
              Color(0.75f, 0.9f, 1.0f, 0.35f));
  props::Look("BoothRoof", env, PrimitiveType::Box, {c.x, s.y, c.z}, {s.x + 0.4f, 0.25f, s.z + 0.4f}, color);
  // The desk is on the west side, towards the pay point, and reaches 0.3 m out from the base.
  props::Look("BoothDesk", env, PrimitiveType::Box, {c.x - s.x * 0.5f - 0.05f, 1.05f, c.z}, {0.5f, 0.1f, s.z * 0.8f},
              Color::FromHex(0x7A5A3A));
  Sign("BoothSign", env, {c.x, s.y + 0.55f, c.z - s.z * 0.5f}, layout::String(b, "label", ""), s.x);
  // Only x and z of the pay point are used; the mark keeps its own height, just above the yard.
  const Vector3 pay = layout::Vec3(layout::Member(root, "payPoint"), "position", {0, 0, 4});
  Patch("PayMark", env, {pay.x, 0.04f, pay.z}, {1.4f, 1.4f}, Color::FromHex(0xF2C230));
}

void PolicePost(const Json& root, Transform* env) {
  const Json& post = layout::Member(layout::Member(root, "police"), "post");
  const Vector3 c = layout::Vec3(post, "center", {-8, 0, 20.5f});
  const Vector3 s = layout::Vec3(post, "size", {2.6f, 2.7f, 2.4f});
  const Color color = layout::Colour(post, "color", Color::FromHex(0x1F3A8A));
  props::SolidBox("PolicePost", env, {c.x, s.y * 0.5f, c.z}, Quat::identity, s, color, Layer("Default"));
  props::Look("PoliceLamp", env, PrimitiveType::Sphere, {c.x, s.y + 0.2f, c.z}, Vector3(0.35f), Color::FromHex(0x3A6BFF),
              Color::FromHex(0x2040C0));
  Sign("PoliceSign", env, {c.x, s.y + 0.75f, c.z - s.z * 0.5f}, layout::String(post, "label", ""), s.x);
}

}  // namespace

// The width is in metres and the canvas works in units of a centimetre, so a width of 3 gives a
// board of 300 by 80 units, 3 m by 0.8 m. The text is returned so that a caller can change the
// words later.
Text* Sign(const std::string& name, Transform* parent, const Vector3& position, const std::string& text, float width) {
  constexpr float kMetresPerUnit = 0.01f;
  const Vector2 size(width / kMetresPerUnit, 80);
  Canvas* board = widgets::WorldCanvas(name, parent, position, size, kMetresPerUnit);
  board->gameObject()->AddComponent<FaceCamera>();
  auto* back = board->gameObject()->AddComponent<Image>();
  back->color = Color(0.08f, 0.1f, 0.14f, 0.9f);
  // The board is only decoration and must not catch pointer hits meant for something else.
  back->raycastTarget = false;
  return widgets::WorldText("Text", board->transform(), {0, 0}, size, 60, text);
}

void BuildYard(const Json& root, Transform* env) {
  const Json& ground = layout::Member(root, "ground");
  // A slab 1 m thick centred at y = -0.5 has its top at 0, the level on which walls and posts
  // stand. Its Ground layer is the one the navigation baker treats as walkable.
  props::SolidBox("Ground", env, layout::Vec3(ground, "center", {0, -0.5f, 0}), Quat::identity,
                  layout::Vec3(ground, "size", {120, 1, 120}), layout::Colour(ground, "color", Color::FromHex(0x6F8F52)),
                  Layer("Ground"));
  const Json& yard = layout::Member(root, "yard");
  Patch("Yard", env, layout::Vec3(yard, "center", {0, 0.01f, 2}), layout::Vec2(yard, "size", {44, 46}),
        layout::Colour(yard, "color", Color::FromHex(0xA9A59C)));
  for (const Json& r : layout::Member(root, "roads"))
    Patch(layout::String(r, "name", "Road"), env, layout::Vec3(r, "center", Vec3::zero), layout::Vec2(r, "size", {6, 40}),
          layout::Colour(r, "color", Color::FromHex(0x3C3E42)));

  const Color fence = layout::Colour(root, "fenceColor", Color::FromHex(0x7D848C));
  // Shared by fences and gates, so a higher fence raises the gates with it.
  const float height = layout::Number(root, "fenceHeight", 2.2f);
  for (const Json& f : layout::Member(root, "fences"))
    Wall(layout::String(f, "name", "Fence"), env, layout::Vec2(f, "from", {0, 0}), layout::Vec2(f, "to", {0, 1}), height,
         0.3f, fence);
  for (const Json& g : layout::Member(root, "gates")) Gate(g, env, height);

  Booth(root, env);
  Shower(root, env);
  PolicePost(root, env);
}

}  // namespace rr::checkpoint
