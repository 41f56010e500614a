#pragma once
// The kind of goods a worker carries or hides.
#include <cstdint>
#include <string_view>

namespace rr::checkpoint {

enum class ItemType : std::int32_t { None = 0, Legit = 1, Stolen = 2 };

std::string_view ToString(ItemType type);

}  // namespace rr::checkpoint
