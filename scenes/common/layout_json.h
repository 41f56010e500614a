#pragma once
// Reading the designers' tuning files (data/*.json) in scene builders. The files are built
// into the program (scenes/CMakeLists.txt), so a scene never depends on where it was started
// from; a content directory given at start (--content) or a text a test sets takes a built-in
// file's place. Every read takes a default. A value of the wrong kind or outside its range is
// one error in the log naming the file and the field ("data/rot_catalogue.json: rots[3].
// basePrice: "1200" is not a number; using 0") and reads as the default; a missing key reads
// its default without a word, since most keys are optional. What a scene cannot be built
// without is checked before the first frame (content_check.h).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace rr::layout {

using Json = nlohmann::json;

// The file named as in data/ ("raid_layout.json"), parsed once per change of the content; an
// empty object when it is not a JSON object (FileProblem says why). The reference stays
// valid; its value changes when the content does.
const Json& File(std::string_view name);
// Why the file is not a JSON object ("data/x.json: not JSON: ..."); empty when it is one.
std::string FileProblem(std::string_view name);
// The files the build carries, in name order.
std::vector<std::string> FileNames();
// Each file of the build that the directory holds takes the place of the built-in copy. False
// (and *error) when the directory cannot be read.
bool SetContentDirectory(const std::filesystem::path& directory, std::string* error);
// A test's or a fuzzer's text in place of a file; ResetContent goes back to the built-in ones.
void SetFileText(std::string_view name, std::string text);
void ResetContent();
// Counts changes of the content (from 1), so what is made from it can be made again.
std::uint64_t ContentGeneration();

// Parses text; an empty object (and one error naming what) when it is not a JSON object.
Json Parse(std::string_view text, std::string_view what);

// Where a value sits: "data/rot_catalogue.json: rots[3].basePrice" (key appended when given);
// "(built in)" for a value in no file.
std::string PlaceOf(const Json& j, std::string_view key = {});
// One error for the field, logged once per content.
void Report(const Json& j, std::string_view key, std::string_view problem);

// The member, or an empty object when it is missing (or j is no object, which is reported).
const Json& Member(const Json& j, std::string_view key);
// The member when it is an array, else an empty array (reported when present).
const Json& Array(const Json& j, std::string_view key);
// A finite number within float's range.
float Number(const Json& j, std::string_view key, float fallback);
// And within [min, max].
float Number(const Json& j, std::string_view key, float fallback, float min, float max);
// A whole number within [min, max] (1200.0 counts as whole).
int Int(const Json& j, std::string_view key, int fallback, int min, int max);
// The value itself as a whole number within [min, max] (for arrays of numbers).
int IntValue(const Json& v, int fallback, int min, int max);
// The value itself as a number within [min, max]; empty (and reported) when it is not one.
std::optional<float> NumberValue(const Json& v, float min, float max);

// Ceilings for what content may say: past them a value is a typing slip, not a design.
inline constexpr int kMaxCoins = 1000000000;    // a price, an earning, a reward
inline constexpr int kMaxVideos = 1000;         // videos asked for an unlock
inline constexpr int kMaxFontSize = 1000;
inline constexpr float kMaxDistance = 100000;   // metres from the origin
bool Flag(const Json& j, std::string_view key, bool fallback);
std::string String(const Json& j, std::string_view key, std::string_view fallback);
// Each part within ±kMaxDistance: places, sizes, angles and scales alike.
Vector2 Vec2(const Json& j, std::string_view key, Vector2 fallback);
Vector3 Vec3(const Json& j, std::string_view key, Vector3 fallback);
// "#RRGGBB" (or "#RRGGBBAA").
Color Colour(const Json& j, std::string_view key, Color fallback);

}  // namespace rr::layout
