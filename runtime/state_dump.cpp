/*
 * Builds one JSON object from the world's present state and can write it to a file. StateDumpJson
 * writes the time and scene, then hands the same JsonWriter to the helpers for preferences, log,
 * ads, registered sections and objects, so the order of the calls is the order of the keys. Each
 * helper writes its own key and closes what it opens, or fills the array its caller has opened.
 * Components and sections describe themselves through a JsonInspector over that writer.
 */
#include "runtime/state_dump.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <variant>

#include "engine/core/debug.h"
#include "engine/core/scene_manager.h"
#include "engine/core/state_sections.h"
#include "engine/core/world.h"
#include "engine/platform/player_prefs.h"
#include "runtime/ad_setup.h"
#include "runtime/json_inspector.h"
#include "runtime/object_path.h"

namespace rr {
namespace {

void WritePrefs(JsonWriter& out) {
  out.Key("prefs");
  out.BeginObject();
  for (const auto& [key, value] : PlayerPrefs::Store().Entries()) {
    out.Key(key);
    std::visit([&](const auto& v) {
      using T = std::decay_t<decltype(v)>;
      // The type held by the variant picks the JSON form: integers and floats become numbers, and
      // whatever else is held goes out as a string.
      if constexpr (std::is_same_v<T, std::int32_t>)
        out.Int(v);
      else if constexpr (std::is_same_v<T, float>)
        out.Number(v);
      else
        out.String(v);
    }, value);
  }
  out.EndObject();
}

void WriteLog(JsonWriter& out) {
  out.Key("log");
  out.BeginArray();
  for (const LogEntry& e : Debug::History()) {
    out.BeginObject();
    out.Key("level");
    out.String(ToString(e.level));
    out.Key("message");
    out.String(e.message);
    if (!e.context.empty()) {
      out.Key("context");
      out.String(e.context);
    }
    out.EndObject();
  }
  out.EndArray();
}

// Writes one element of the objects array, so it gives no key of its own. Position and rotation
// are read through the transform's position() and eulerAngles().
void WriteObject(JsonWriter& out, const GameObject& g) {
  out.BeginObject();
  out.Key("path");
  out.String(ObjectPath(g));
  out.Key("name");
  out.String(g.name);
  out.Key("active");
  out.Bool(g.activeSelf());
  out.Key("activeInHierarchy");
  out.Bool(g.activeInHierarchy());
  out.Key("tag");
  out.String(g.tag);
  out.Key("layer");
  out.Int(g.layer);
  out.Key("position");
  JsonInspector::WriteVec3(out, g.transform()->position());
  out.Key("rotation");
  JsonInspector::WriteVec3(out, g.transform()->eulerAngles());
  out.Key("components");
  out.BeginObject();
  std::map<std::string, int, std::less<>> seen;
  JsonInspector inspector(out);
  for (const auto& c : g.components()) {
    const std::string& type = c->TypeName();
    // Counts from 1 per type within this object: three components of type Image get the keys
    // Image, Image#2 and Image#3, so none hides another.
    const int n = ++seen[type];
    out.Key(n == 1 ? type : type + "#" + std::to_string(n));
    out.BeginObject();
    c->Describe(inspector);
    out.EndObject();
  }
  out.EndObject();
  out.EndObject();
}

}  // namespace

std::string StateDumpJson(World& world) {
  JsonWriter out;
  out.BeginObject();
  const TimeState& t = world.time();
  out.Key("time");
  out.Number(t.time);
  out.Key("unscaledTime");
  out.Number(t.unscaledTime);
  out.Key("frameCount");
  out.Int(static_cast<std::int64_t>(t.frameCount));
  out.Key("timeScale");
  out.Number(t.timeScale);
  const Scene scene = world.scenes().active();
  out.Key("scene");
  out.String(scene.name);
  out.Key("sceneBuildIndex");
  out.Int(scene.buildIndex);
  WritePrefs(out);
  WriteLog(out);
  WriteAdState(out, world);
  JsonInspector sections(out);
  // Section names become top-level keys beside time, prefs and objects, so a new section needs a
  // name not used there.
  for (const StateSections::Section& s : StateSections::All()) {
    out.Key(s.name);
    out.BeginObject();
    s.describe(sections);
    out.EndObject();
  }
  out.Key("objects");
  out.BeginArray();
  for (const auto& g : world.objects()) WriteObject(out, *g);
  out.EndArray();
  out.EndObject();
  std::string text = out.str();
  text += '\n';
  return text;
}

bool WriteStateDump(World& world, const std::filesystem::path& file, std::string* error) {
  const std::string text = StateDumpJson(world);
  // Binary mode keeps the newlines as they are on each platform. The old content is gone once the
  // file opens, so a failed write does not leave the previous dump in place.
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (f) f.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the stream, so a write that fails only then, such as on a full disk, is still
  // seen by the check below.
  if (f) f.close();
  if (!f) {
    if (error) *error = "cannot write dump " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace rr
