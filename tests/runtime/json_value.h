/*
 * A small recursive-descent JSON reader. Parse hands one index through Value, which calls itself
 * for nested values and Str for strings; both move the index past what they consumed and report
 * failure by returning false. The result is a plain tree in which type says which of the other
 * fields is filled.
 */
#pragma once
// Just enough JSON reading for tests to look into the runner's dumps.
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr::test {

struct Json {
  enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Json> array;
  std::map<std::string, Json> object;

  // A missing key gives a shared null value rather than an error, so lookups can be chained
  // through absent parts.
  const Json& operator[](const std::string& key) const {
    static const Json none;
    auto it = object.find(key);
    return it == object.end() ? none : it->second;
  }
  const Json& operator[](std::size_t i) const {
    static const Json none;
    return i < array.size() ? array[i] : none;
  }
  bool has(const std::string& key) const { return object.count(key) != 0; }

  // Null on malformed text.
  static Json Parse(std::string_view text) {
    std::size_t i = 0;
    Json j;
    if (!Value(text, i, j)) return {};
    return j;
  }

 private:
  static void Skip(std::string_view t, std::size_t& i) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\n' || t[i] == '\r' || t[i] == '\t')) ++i;
  }
  // Expects i at the opening quote and leaves it past the closing one; text that ends first gives
  // false.
  static bool Str(std::string_view t, std::size_t& i, std::string& out) {
    if (t[i] != '"') return false;
    for (++i; i < t.size() && t[i] != '"'; ++i) {
      if (t[i] == '\\' && i + 1 < t.size()) {
        const char e = t[++i];
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
        if (e == 'u') {
          out.pop_back();
          out += static_cast<char>(std::strtol(std::string(t.substr(i + 1, 4)).c_str(), nullptr, 16));
          i += 4;
        }
      } else {
        out += t[i];
      }
    }
    return i++ < t.size();
  }
  static bool Value(std::string_view t, std::size_t& i, Json& j) {
    Skip(t, i);
    if (i >= t.size()) return false;
    const char c = t[i];
    if (c == '{') {
      j.type = Type::Object;
      ++i;
      Skip(t, i);
      if (i < t.size() && t[i] == '}') return ++i, true;
      for (;;) {
        Skip(t, i);
        std::string key;
        if (i >= t.size() || !Str(t, i, key)) return false;
        Skip(t, i);
        if (i >= t.size() || t[i++] != ':') return false;
        if (!Value(t, i, j.object[key])) return false;
        Skip(t, i);
        // After a comma another key must follow, so {"a":1,} is rejected.
        if (i < t.size() && t[i] == ',') { ++i; continue; }
        return i < t.size() && t[i++] == '}';
      }
    }
    if (c == '[') {
      j.type = Type::Array;
      ++i;
      Skip(t, i);
      if (i < t.size() && t[i] == ']') return ++i, true;
      for (;;) {
        j.array.emplace_back();
        if (!Value(t, i, j.array.back())) return false;
        Skip(t, i);
        if (i < t.size() && t[i] == ',') { ++i; continue; }
        return i < t.size() && t[i++] == ']';
      }
    }
    if (c == '"') {
      j.type = Type::String;
      return Str(t, i, j.string);
    }
    if (t.substr(i, 4) == "true") return j.type = Type::Bool, j.boolean = true, i += 4, true;
    if (t.substr(i, 5) == "false") return j.type = Type::Bool, i += 5, true;
    // The type is already Null by default.
    if (t.substr(i, 4) == "null") return i += 4, true;
    char* end = nullptr;
    // strtod needs a terminated string, which a string_view does not promise, so a short piece is
    // copied.
    const std::string rest(t.substr(i, 40));
    j.number = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str()) return false;
    j.type = Type::Number;
    i += static_cast<std::size_t>(end - rest.c_str());
    return true;
  }
};

}  // namespace rr::test
