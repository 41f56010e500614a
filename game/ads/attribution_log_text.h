#pragma once
// The attribution SDK's answers as log text: escaped through the JSON writer and bounded, so
// whatever a deep link or an attribution answer holds (quotes, control characters, bytes that
// are not UTF-8, JSON of its own, megabytes) reaches the log as one safe line of limited size.
#include <cstddef>
#include <string>
#include <string_view>

#include "sdk/solar_engine_sdk.h"

namespace rr::AttributionLogText {

inline constexpr std::size_t MaxKeyBytes = 64;
inline constexpr std::size_t MaxValueBytes = 256;
inline constexpr std::size_t MaxObjectChars = 2048;  // a whole map's text, escapes included
inline constexpr std::size_t MaxEntryLines = 32;     // lines for one answer's entries; then a count

// A JSON string, cut at a character boundary to maxBytes of its text (with "…" where cut).
// Bytes that are not UTF-8 become U+FFFD.
std::string String(std::string_view text, std::size_t maxBytes);
// The map as a JSON object in the SDK's order, "null" when there is none. Entries that would
// pass MaxObjectChars are left out and counted under the key "…".
std::string Object(const SolarEngineMap* map);
// One entry as "[key, value]": a JSON array of its key and value.
std::string Entry(std::string_view key, std::string_view value);

}  // namespace rr::AttributionLogText
