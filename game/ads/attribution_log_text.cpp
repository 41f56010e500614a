/*
 * Builds log text in which every key and value passes through String, which cuts first and escapes
 * second. The byte limit therefore applies to the raw text, and the escaped result can be longer.
 */
#include "game/ads/attribution_log_text.h"

#include <nlohmann/json.hpp>

namespace rr::AttributionLogText {
namespace {

constexpr std::string_view kCut = "\u2026";  // …

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string String(std::string_view text, std::size_t maxBytes) {
  std::string cut(text);
  if (cut.size() > maxBytes) {
    // cut[end] is the first byte dropped. Cutting "aé" (3 bytes) to 2 would split the é, so end
    // steps back to 1 and "a" stays.
    std::size_t end = maxBytes;
    while (end > 0 && IsContinuationByte(cut[end])) --end;  // not inside a character
    cut.resize(end);
    cut += kCut;
  }
  return nlohmann::json(std::move(cut)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Object(const SolarEngineMap* map) {
  if (!map) return "null";
  std::string out = "{";
  std::size_t written = 0;
  for (const auto& [key, value] : *map) {
    std::string entry = String(key, MaxKeyBytes) + ":" + String(value, MaxValueBytes);
    // Room is kept for the count of what is left out.
    if (out.size() + entry.size() + 32 > MaxObjectChars) break;
    if (written++ > 0) out += ',';
    out += entry;
  }
  // The entry that did not fit is not in written, so the count includes it.
  if (written < map->size()) {
    if (written > 0) out += ',';
    out += String(kCut, MaxKeyBytes) + ":" + std::to_string(map->size() - written);
  }
  out += '}';
  return out;
}

std::string Entry(std::string_view key, std::string_view value) {
  return "[" + String(key, MaxKeyBytes) + ", " + String(value, MaxValueBytes) + "]";
}

}  // namespace rr::AttributionLogText
