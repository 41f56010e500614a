#pragma once
// The raid scene run by the headless runner from a script in a fresh data directory, and its
// dumps read back by object path, component and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/foundation/input_system_simulator.h"
#include "runtime/headless_runner.h"
#include "runtime/run_options.h"
#include "runtime/widget_actions.h"
#include "scenes/scene_registry.h"
#include "tests/support/dump_reader.h"
#include "tests/support/temp_directory.h"

namespace rr {

using Json = test::Json;

class RaidRun : public ::testing::Test, protected test::DumpReader {
 protected:
  void SetUp() override {
    RegisterScenes();
    SetVirtualAxisSetter([](std::string_view name, float value) { InputSystemSimulator::SetAxis(name, value); });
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
  Json Dump(const std::string& name) const { return ReadDump(dir / name); }

  test::TempDirectory temp{"rr-raid"};
  std::filesystem::path dir = temp.path();
};

}  // namespace rr
