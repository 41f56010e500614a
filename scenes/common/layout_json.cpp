#include "scenes/common/layout_json.h"

#include <cstdlib>

#include "engine/core/debug.h"

namespace rr::layout {

namespace {
const Json& Empty() {
  static const Json empty = Json::object();
  return empty;
}
}  // namespace

Json Parse(std::string_view text, std::string_view what) {
  Json j = Json::parse(text.begin(), text.end(), nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    Debug::LogError(std::string(what) + " is not a JSON object; using the built-in defaults.");
    return Json::object();
  }
  return j;
}

const Json& Member(const Json& j, std::string_view key) {
  if (!j.is_object()) return Empty();
  auto it = j.find(key);
  return it == j.end() ? Empty() : *it;
}

float Number(const Json& j, std::string_view key, float fallback) {
  const Json& v = Member(j, key);
  return v.is_number() ? v.get<float>() : fallback;
}

bool Flag(const Json& j, std::string_view key, bool fallback) {
  const Json& v = Member(j, key);
  return v.is_boolean() ? v.get<bool>() : fallback;
}

std::string String(const Json& j, std::string_view key, std::string_view fallback) {
  const Json& v = Member(j, key);
  return v.is_string() ? v.get<std::string>() : std::string(fallback);
}

namespace {
template <int N>
bool Floats(const Json& v, float (&out)[N]) {
  if (!v.is_array() || v.size() != N) return false;
  for (int i = 0; i < N; ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}
}  // namespace

Vector2 Vec2(const Json& j, std::string_view key, Vector2 fallback) {
  float f[2];
  return Floats(Member(j, key), f) ? Vector2(f[0], f[1]) : fallback;
}

Vector3 Vec3(const Json& j, std::string_view key, Vector3 fallback) {
  float f[3];
  return Floats(Member(j, key), f) ? Vector3(f[0], f[1], f[2]) : fallback;
}

Color Colour(const Json& j, std::string_view key, Color fallback) {
  const Json& v = Member(j, key);
  if (!v.is_string()) return fallback;
  const std::string& s = v.get_ref<const std::string&>();
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return fallback;
  char* end = nullptr;
  unsigned long value = std::strtoul(s.c_str() + 1, &end, 16);
  if (*end != '\0') return fallback;
  if (s.size() == 7) return Color::FromHex(static_cast<unsigned>(value));
  return Color::FromBytes((value >> 24) & 255, (value >> 16) & 255, (value >> 8) & 255, value & 255);
}

}  // namespace rr::layout
