/*
 * Translates between layer names and indices by a linear search of a fixed table, and builds bit
 * masks from names.
 */
#include "engine/core/layer_mask.h"

#include <array>

namespace rr {
namespace {
// The project's layer table. Builtin slots first, then the game's own.
constexpr std::array<std::string_view, LayerMask::kLayerCount> kLayers = {
    "Default", "TransparentFX", "Ignore Raycast", "Ground", "Water", "UI", "Player", "Enemy",
    "Item",    "Base",          "Obstacle",       "Pet",    "Worker", "Trigger", "", ""};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Table entries beyond the initializer list are empty views, so without this test an empty name
  // would match one of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (kLayers[i] == name) return i;
  return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return kLayers[layer];
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    // Unknown names give -1, which must not reach the shift. "Player" (6) and "Enemy" (7) together
    // give 0x40 | 0x80 = 0xC0.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

}  // namespace rr
