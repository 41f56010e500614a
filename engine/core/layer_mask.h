#pragma once
// Layers 0..31 by name, from the project's layer table.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace rr {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  // -1 for a name that is not in the table.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed layer or one out of range.
  static std::string_view LayerToName(int layer);
  // Bits of the named layers; unknown names add nothing.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
  static constexpr std::uint32_t All = 0xFFFFFFFFu;
};

}  // namespace rr
