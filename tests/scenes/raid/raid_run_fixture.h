#pragma once
// The raid scene run by the headless runner from a script in a fresh data directory, and its
// dumps read back by object path, component and field.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/foundation/input_system_simulator.h"
#include "runtime/headless_runner.h"
#include "runtime/run_options.h"
#include "runtime/widget_actions.h"
#include "scenes/scene_registry.h"

namespace rr {

using Json = nlohmann::json;

class RaidRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "rr-raid-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    RegisterScenes();
    SetVirtualAxisSetter([](std::string_view name, float value) { InputSystemSimulator::SetAxis(name, value); });
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  int Play(const std::string& script) {
    std::ofstream(dir / "script.txt") << script;
    RunOptions o;
    o.headless = true;
    o.scene = "CollectRots";
    o.seed = 1;
    o.dataDir = (dir / "data").string();
    o.scriptFile = (dir / "script.txt").string();
    return HeadlessRunner::Run(o, FindScene("CollectRots"));
  }
  Json Dump(const std::string& name) const {
    std::ifstream in(dir / name);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str(), nullptr, false);
  }
  static const Json& Object(const Json& dump, const std::string& path) {
    static const Json none;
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
  // An absent key reads as the store's default balance.
  static int Coins(const Json& dump) {
    const Json& prefs = dump.contains("prefs") ? dump["prefs"] : dump;
    return prefs.contains("Coins") ? prefs["Coins"].get<int>() : 45000;
  }
  static bool Active(const Json& dump, const std::string& path) {
    const Json& o = Object(dump, path);
    return o.contains("active") && o["active"].get<bool>();
  }
  // Drawn: active itself and every parent too.
  static bool Shown(const Json& dump, const std::string& path) {
    const Json& o = Object(dump, path);
    return o.contains("activeInHierarchy") && o["activeInHierarchy"].get<bool>();
  }
  static Json Field(const Json& dump, const std::string& path, const std::string& type, const std::string& field) {
    const Json& c = Component(dump, path, type);
    return c.is_object() && c.contains(field) ? c[field] : Json("<missing>");
  }

  std::filesystem::path dir;
};

}  // namespace rr
