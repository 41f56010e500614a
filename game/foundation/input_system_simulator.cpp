/*
 * Keeps axis values in one function-local map, created on first use and shared by writers and
 * readers.
 */
#include "game/foundation/input_system_simulator.h"

namespace rr {
namespace {

std::map<std::string, float, std::less<>>& Table() {
  static std::map<std::string, float, std::less<>> axes;
  return axes;
}

}  // namespace

void InputSystemSimulator::SetAxis(std::string_view axisName, float value) {
  auto& axes = Table();
  // The transparent comparator finds a string_view directly, so a std::string key is built only on
  // an axis's first write.
  if (auto it = axes.find(axisName); it != axes.end())
    it->second = value;
  else
    axes.emplace(std::string(axisName), value);
}

float InputSystemSimulator::GetAxis(std::string_view axisName) {
  const auto& axes = Table();
  auto it = axes.find(axisName);
  return it != axes.end() ? it->second : 0.0f;
}

const std::map<std::string, float, std::less<>>& InputSystemSimulator::Axes() { return Table(); }

}  // namespace rr
