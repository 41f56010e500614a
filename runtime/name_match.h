#pragma once
// Matching the names the renderers read their looks from (sprite names, animator states).
#include <algorithm>
#include <cctype>
#include <string_view>

namespace rr {

// Whether word occurs in name, ignoring ASCII case. Searches in place: the renderers call it
// per object per frame.
inline bool NameContains(std::string_view name, std::string_view word) {
  const auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  return std::search(name.begin(), name.end(), word.begin(), word.end(), same) != name.end();
}

}  // namespace rr
