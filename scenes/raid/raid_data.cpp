/*
 * Gives the raid's builders their three data files by name, along with shared readers for capsule
 * sizes and for places that must lie on the ground.
 */
#include "scenes/raid/raid_data.h"

#include <cmath>
#include <string>

namespace rr::layout {

const Json& RaidLayout() { return File("raid_layout.json"); }
const Json& RotCatalogueData() { return File("rot_catalogue.json"); }
const Json& RaidWorld() { return File("raid_world.json"); }

// The last two arguments are the smallest and largest radius accepted.
float CapsuleRadius(const Json& tuning) { return Number(tuning, "capsuleRadius", 0.35f, 0.05f, 5); }
float CapsuleHeight(const Json& tuning) { return Number(tuning, "capsuleHeight", 1.8f, 0.2f, 10); }

// The ground's defaults are the map's (raid_map.cpp).
Vector3 GroundPosition(const Json& j, std::string_view key, Vector3 fallback) {
  const Vector3 p = Vec3(j, key, fallback);
  const Json& ground = Member(RaidLayout(), "ground");
  const Vector3 center = Vec3(ground, "center", {0, -0.5f, 0});
  const Vector3 size = Vec3(ground, "size", {64, 1, 64});
  // Half extents are taken as absolute values, so a negative size still describes the same area.
  const float halfX = std::fabs(size.x) / 2, halfZ = std::fabs(size.z) / 2;
  // Only x and z are tested, and a point exactly on the edge counts as on the ground.
  if (std::fabs(p.x - center.x) <= halfX && std::fabs(p.z - center.z) <= halfZ) return p;
  // Rounds outwards to whole metres for the message: -9.5 to 10.5 reads as "-10 .. 11".
  auto span = [](float c, float half) {
    return std::to_string(static_cast<int>(std::floor(c - half))) + " .. " +
           std::to_string(static_cast<int>(std::ceil(c + half)));
  };
  Report(j, key,
         Member(j, key).dump() + " is off the ground (x " + span(center.x, halfX) + ", z " + span(center.z, halfZ) +
             "); using the default");
  // The fallback is returned as it is, so callers must pass one that suits the map.
  return fallback;
}

}  // namespace rr::layout
