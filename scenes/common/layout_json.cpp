/*
 * Keeps the text of the tuning files, parses each when it is first asked for and hands out
 * references into the parsed values. Parsing also records the parent of each nested value, so a
 * reader holding only a reference can have PlaceOf name the field it complains about. Readers that
 * take a key go through Member, which answers an absent key with one shared object known by its
 * address. A change of content only marks files as unparsed; the next File or FileProblem call
 * parses them again, and references to nested values taken before must not be used after that.
 */
#include "scenes/common/layout_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/core/debug.h"
#include "scenes/common/embedded_content.h"

namespace rr::layout {

namespace {

// Where each value of a parsed file sits: its parent and its key or index there.
struct Place {
  const Json* parent;
  std::string step;  // ".key" or "[3]"
};

struct FileState {
  const unsigned char* builtIn = nullptr;
  std::size_t builtInSize = 0;
  std::optional<std::string> replacement;  // from a content directory or a test
  bool parsed = false;
  bool told = false;  // the problem has been said
  Json value = Json::object();
  std::string problem;
  // Keys are addresses of nodes inside value, so value must not be altered once Index has run;
  // ParseFile renews both together.
  std::unordered_map<const Json*, Place> places;
};

struct Content {
  std::uint64_t generation = 1;
  std::map<std::string, FileState, std::less<>> files;
  std::set<std::string, std::less<>> reported;
};

Content& TheContent() {
  static Content content = [] {
    Content c;
    for (std::size_t i = 0; i < kEmbeddedFilesCount; ++i) {
      FileState& f = c.files[kEmbeddedFiles[i].name];
      f.builtIn = kEmbeddedFiles[i].bytes;
      f.builtInSize = kEmbeddedFiles[i].size;
    }
    return c;
  }();
  return content;
}

// Missing tests for this object's address, so Member must return this very object, not a copy, for
// an absent key.
const Json& Empty() {
  static const Json empty = Json::object();
  return empty;
}

std::string DataPath(std::string_view name) { return "data/" + std::string(name); }

// For rots[3].basePrice three entries result: .basePrice under the element, [3] under the list and
// .rots under the root. The root gets no entry; PlaceOf's climb ends there.
void Index(FileState& f, const Json& j) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      f.places[&*it] = {&j, "." + it.key()};
      Index(f, *it);
    }
  } else if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i) {
      f.places[&j[i]] = {&j, "[" + std::to_string(i) + "]"};
      Index(f, j[i]);
    }
  }
}

void ParseFile(std::string_view name, FileState& f) {
  f.parsed = true;
  f.told = false;
  f.places.clear();
  f.problem.clear();
  // Set before the early returns, so each failure below leaves an empty object rather than the
  // former content.
  f.value = Json::object();
  std::string_view text;
  if (f.replacement)
    text = *f.replacement;
  else if (f.builtIn)
    text = std::string_view(reinterpret_cast<const char*>(f.builtIn), f.builtInSize);
  else {
    f.problem = DataPath(name) + ": no such file in the build";
    return;
  }
  Json j;
  try {
    // The last two arguments make errors throw, so that their text can go into problem, and allow
    // comments in the files.
    j = Json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const Json::exception& e) {
    f.problem = DataPath(name) + ": not valid JSON (" + e.what() + ")";
    return;
  }
  if (!j.is_object()) {
    f.problem = DataPath(name) + ": holds " + std::string(j.type_name()) + ", not an object";
    return;
  }
  // Moved into place before indexing, because Index stores the addresses of the nodes under
  // f.value.
  f.value = std::move(j);
  Index(f, f.value);
}

// Parsing is left to the next use. Until then the old values stay in memory, but PlaceOf passes
// over them because parsed is false.
void ContentChanged() {
  Content& c = TheContent();
  for (auto& [name, f] : c.files) f.parsed = false;
  c.reported.clear();
  ++c.generation;
}

// The value as a designer wrote it, cut short when long.
std::string Shown(const Json& v) {
  std::string s = v.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

// Whole numbers in full (100000, not 1e+05), others in the shortest text that reads back as v
// in its own type: a float bound shows as 0.05, not as the double 0.05000000074505806.
template <class T>
std::string ShownNumber(T v) {
  // The limit keeps the cast within long long. NaN and infinity fail the test and go to to_chars,
  // whose shortest form of a double takes at most 24 characters and so fits the buffer.
  if (std::fabs(v) < T(1e15) && v == std::trunc(v)) return std::to_string(static_cast<long long>(v));
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// Compares addresses, not contents: an empty object written in the file counts as present and is
// reported where a number is wanted.
bool Missing(const Json& member) { return &member == &Empty(); }

}  // namespace

const Json& File(std::string_view name) {
  Content& c = TheContent();
  auto it = c.files.find(name);
  // An unknown name gets an entry without text, for which ParseFile sets a problem and an empty
  // value. Map nodes do not move, so references returned earlier survive the insertion.
  if (it == c.files.end()) it = c.files.emplace(std::string(name), FileState{}).first;
  FileState& f = it->second;
  if (!f.parsed) ParseFile(name, f);
  if (!f.problem.empty() && !f.told) {
    f.told = true;
    Debug::LogError(f.problem + "; it reads as empty");
  }
  return f.value;
}

// Unlike File, this logs nothing and adds no entry for an unknown name; setting told keeps File
// quiet about a problem already returned here.
std::string FileProblem(std::string_view name) {
  Content& c = TheContent();
  auto it = c.files.find(name);
  if (it == c.files.end()) return DataPath(name) + ": no such file in the build";
  FileState& f = it->second;
  if (!f.parsed) ParseFile(name, f);
  f.told = true;  // the caller says it
  return f.problem;
}

std::vector<std::string> FileNames() {
  std::vector<std::string> names;
  for (const auto& [name, f] : TheContent().files)
    if (f.builtIn) names.push_back(name);
  return names;
}

bool SetContentDirectory(const std::filesystem::path& directory, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(directory, ec)) {
    if (error) *error = "no content directory " + directory.string();
    return false;
  }
  for (auto& [name, f] : TheContent().files) {
    if (!f.builtIn) continue;
    const std::filesystem::path file = directory / name;
    if (!std::filesystem::exists(file, ec)) continue;
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
      if (error) *error = "cannot read " + file.string();
      return false;
    }
    f.replacement = std::move(text);
  }
  ContentChanged();
  return true;
}

void SetFileText(std::string_view name, std::string text) {
  Content& c = TheContent();
  auto it = c.files.find(name);
  if (it == c.files.end()) it = c.files.emplace(std::string(name), FileState{}).first;
  it->second.replacement = std::move(text);
  ContentChanged();
}

std::uint64_t ContentGeneration() { return TheContent().generation; }

void ResetContent() {
  for (auto& [name, f] : TheContent().files) f.replacement.reset();
  ContentChanged();
}

// With exceptions off, bad text gives a discarded value instead of a throw. The result belongs to
// no FileState, so PlaceOf puts its fields under "(built in)".
Json Parse(std::string_view text, std::string_view what) {
  Json j = Json::parse(text.begin(), text.end(), nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    Debug::LogError(std::string(what) + " is not a JSON object; it reads as empty.");
    return Json::object();
  }
  return j;
}

std::string PlaceOf(const Json& j, std::string_view key) {
  for (const auto& [name, f] : TheContent().files) {
    if (!f.parsed) continue;
    std::string path;
    const Json* at = &j;
    // Climbs from the value to the root, putting each step in front: for key basePrice in rots[3]
    // the path grows from [3] to .rots[3], gains .basePrice and loses its first dot below. An
    // address this file does not know ends the climb short of the root, and the next file is
    // tried.
    while (at != &f.value) {
      auto p = f.places.find(at);
      if (p == f.places.end()) break;
      path.insert(0, p->second.step);
      at = p->second.parent;
    }
    if (at != &f.value) continue;
    if (!key.empty()) path += "." + std::string(key);
    if (!path.empty() && path[0] == '.') path.erase(0, 1);
    return DataPath(name) + ": " + (path.empty() ? std::string("the whole file") : path);
  }
  return "(built in)" + (key.empty() ? std::string() : ": " + std::string(key));
}

void Report(const Json& j, std::string_view key, std::string_view problem) {
  std::string message = PlaceOf(j, key) + ": " + std::string(problem);
  if (TheContent().reported.insert(message).second) Debug::LogError(message);
}

const Json& Member(const Json& j, std::string_view key) {
  if (!j.is_object()) {
    // Null passes silently. Either way the reader sees a missing member and falls back without a
    // second error.
    if (!j.is_null()) Report(j, {}, Shown(j) + " is not an object; its fields read as their defaults");
    return Empty();
  }
  auto it = j.find(key);
  // A key that holds null is returned as it is, so it counts as present and the reader reports it
  // as the wrong kind.
  return it == j.end() ? Empty() : *it;
}

const Json& Array(const Json& j, std::string_view key) {
  static const Json none = Json::array();
  const Json& v = Member(j, key);
  if (v.is_array()) return v;
  if (!Missing(v)) Report(j, key, Shown(v) + " is not a list; read as an empty one");
  return none;
}

float Number(const Json& j, std::string_view key, float fallback) {
  return Number(j, key, fallback, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

float Number(const Json& j, std::string_view key, float fallback, float min, float max) {
  const Json& v = Member(j, key);
  if (Missing(v)) return fallback;
  const std::string using_ = "; using " + ShownNumber(fallback);
  if (!v.is_number()) {
    Report(j, key, Shown(v) + " is not a number" + using_);
    return fallback;
  }
  const double d = v.get<double>();
  // Checked as a double before narrowing, since a value such as 1e39 does not fit a float.
  if (!std::isfinite(d) || d < min || d > max) {
    Report(j, key, Shown(v) + " is outside " + ShownNumber(min) + " .. " + ShownNumber(max) + using_);
    return fallback;
  }
  return static_cast<float>(d);
}

namespace {
// The whole number v holds within [min, max]; the problem in *why otherwise.
std::optional<int> WholeNumber(const Json& v, int min, int max, std::string* why) {
  if (!v.is_number()) {
    *why = Shown(v) + " is not a number";
    return std::nullopt;
  }
  // Going through double lets 3.0 pass while 3.5 is refused; the range test below then keeps the
  // cast to int defined.
  const double d = v.get<double>();
  if (!std::isfinite(d) || d != std::trunc(d)) {
    *why = Shown(v) + " is not a whole number";
    return std::nullopt;
  }
  if (d < min || d > max) {
    *why = Shown(v) + " is outside " + std::to_string(min) + " .. " + std::to_string(max);
    return std::nullopt;
  }
  return static_cast<int>(d);
}
}  // namespace

int Int(const Json& j, std::string_view key, int fallback, int min, int max) {
  const Json& v = Member(j, key);
  if (Missing(v)) return fallback;
  std::string why;
  if (auto n = WholeNumber(v, min, max, &why)) return *n;
  Report(j, key, why + "; using " + std::to_string(fallback));
  return fallback;
}

int IntValue(const Json& v, int fallback, int min, int max) {
  std::string why;
  if (auto n = WholeNumber(v, min, max, &why)) return *n;
  Report(v, {}, why + "; using " + std::to_string(fallback));
  return fallback;
}

std::optional<float> NumberValue(const Json& v, float min, float max) {
  if (v.is_number()) {
    const double d = v.get<double>();
    if (std::isfinite(d) && d >= min && d <= max) return static_cast<float>(d);
  }
  Report(v, {}, Shown(v) + " is not a number within " + ShownNumber(min) + " .. " + ShownNumber(max) + "; left out");
  return std::nullopt;
}

bool Flag(const Json& j, std::string_view key, bool fallback) {
  const Json& v = Member(j, key);
  if (Missing(v)) return fallback;
  if (v.is_boolean()) return v.get<bool>();
  Report(j, key, Shown(v) + " is not true or false; using " + (fallback ? "true" : "false"));
  return fallback;
}

std::string String(const Json& j, std::string_view key, std::string_view fallback) {
  const Json& v = Member(j, key);
  if (Missing(v)) return std::string(fallback);
  if (v.is_string()) return v.get<std::string>();
  Report(j, key, Shown(v) + " is not text; using \"" + std::string(fallback) + "\"");
  return std::string(fallback);
}

namespace {
// On failure out may be partly filled: [1, 2, "x"] sets two parts before the third is refused.
// Vec2 and Vec3 therefore use it only when ReadFloats returns true.
template <int N>
bool Floats(const Json& v, float (&out)[N]) {
  if (!v.is_array() || v.size() != N) return false;
  for (int i = 0; i < N; ++i) {
    if (!v[i].is_number()) return false;
    const double d = v[i].get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kMaxDistance) return false;
    out[i] = static_cast<float>(d);
  }
  return true;
}

template <int N>
bool ReadFloats(const Json& j, std::string_view key, float (&out)[N]) {
  const Json& v = Member(j, key);
  if (Missing(v)) return false;
  if (Floats(v, out)) return true;
  Report(j, key,
         Shown(v) + " is not a list of " + std::to_string(N) + " numbers within -100000 .. 100000; using the default");
  return false;
}
}  // namespace

Vector2 Vec2(const Json& j, std::string_view key, Vector2 fallback) {
  float f[2];
  return ReadFloats(j, key, f) ? Vector2(f[0], f[1]) : fallback;
}

Vector3 Vec3(const Json& j, std::string_view key, Vector3 fallback) {
  float f[3];
  return ReadFloats(j, key, f) ? Vector3(f[0], f[1], f[2]) : fallback;
}

Color Colour(const Json& j, std::string_view key, Color fallback) {
  const Json& v = Member(j, key);
  if (Missing(v)) return fallback;
  auto bad = [&] {
    Report(j, key, Shown(v) + " is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"; using the default");
    return fallback;
  };
  if (!v.is_string()) return bad();
  const std::string& s = v.get_ref<const std::string&>();
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return bad();
  unsigned long value = 0;
  const auto r = std::from_chars(s.data() + 1, s.data() + s.size(), value, 16);
  // The digits must reach the end of the text: "#12G456" stops at G without an error code, and the
  // pointer test catches it.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return bad();
  if (s.size() == 7) return Color::FromHex(static_cast<unsigned>(value));
  // Alpha is the lowest byte: #FF800040 gives 255, 128, 0 and 64.
  return Color::FromBytes((value >> 24) & 255, (value >> 16) & 255, (value >> 8) & 255, value & 255);
}

}  // namespace rr::layout
