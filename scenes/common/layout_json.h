#pragma once
// Reading the designers' tuning files (data/*.json) in scene builders. The files are built
// into the program (rr_scene_data in scenes/CMakeLists.txt), so a scene never depends on where
// it was started from. Every read takes a default, used when the key is missing or holds the
// wrong kind of value, so a half-edited file still builds a playable scene.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace rr::layout {

using Json = nlohmann::json;

// Parses text; an empty object (and one error naming what) when it is not JSON.
Json Parse(std::string_view text, std::string_view what);

// The member, or an empty object (or array) when it is missing.
const Json& Member(const Json& j, std::string_view key);
float Number(const Json& j, std::string_view key, float fallback);
bool Flag(const Json& j, std::string_view key, bool fallback);
std::string String(const Json& j, std::string_view key, std::string_view fallback);
Vector2 Vec2(const Json& j, std::string_view key, Vector2 fallback);
Vector3 Vec3(const Json& j, std::string_view key, Vector3 fallback);
// "#RRGGBB" (or "#RRGGBBAA").
Color Colour(const Json& j, std::string_view key, Color fallback);

}  // namespace rr::layout
