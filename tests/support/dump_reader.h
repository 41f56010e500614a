#pragma once
// Reading the runner's JSON dumps in tests. A fixture derives from DumpReader so its tests ask
// for Object(dump, "HUD/PickBtn"), Component(...), Field(...) by path and type name; a missing
// object or component fails the test and reads as null.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/vector.h"

namespace rr::test {

using Json = nlohmann::json;

struct DumpReader {
  // The dump in file; a discarded value (is_discarded()) when it is missing or not JSON.
  static Json ReadDump(const std::filesystem::path& file) {
    std::ifstream in(file);
    return Json::parse(in, nullptr, false);
  }
  static const Json& Object(const Json& dump, const std::string& path) {
    static const Json none;
    if (dump.is_object() && dump.contains("objects"))
      for (const Json& o : dump["objects"])
        if (o["path"] == path) return o;
    ADD_FAILURE() << "no object " << path;
    return none;
  }
  static const Json& Component(const Json& dump, const std::string& path, const std::string& type) {
    static const Json none;
    const Json& o = Object(dump, path);
    if (!o.contains("components") || !o["components"].contains(type)) {
      ADD_FAILURE() << path << " has no " << type;
      return none;
    }
    return o["components"][type];
  }
  // "<missing>" when the component has no such field.
  static Json Field(const Json& dump, const std::string& path, const std::string& type, const std::string& field) {
    const Json& c = Component(dump, path, type);
    return c.is_object() && c.contains(field) ? c[field] : Json("<missing>");
  }
  static bool Active(const Json& dump, const std::string& path) {
    const Json& o = Object(dump, path);
    return o.contains("active") && o["active"] == true;
  }
  // Drawn: active itself and every parent too.
  static bool Shown(const Json& dump, const std::string& path) {
    const Json& o = Object(dump, path);
    return o.contains("activeInHierarchy") && o["activeInHierarchy"] == true;
  }
  static Vector3 Position(const Json& object) {
    const Json& p = object["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
  }
  // Whether a log line of the dump contains text.
  static bool Logged(const Json& dump, const std::string& text) {
    for (const Json& line : dump["log"])
      if (line["message"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
  }
  // The balance; an absent key reads as the store's default.
  static int Coins(const Json& dump) {
    const Json& prefs = dump.contains("prefs") ? dump["prefs"] : dump;
    return prefs.contains("Coins") ? prefs["Coins"].get<int>() : 45000;
  }
};

}  // namespace rr::test
