/*
 * Keeps the named describers in one process-wide list inside a function-local static, so it exists
 * by the first Register call, even one made during static initialisation.
 */
#include "engine/core/state_sections.h"

namespace rr {
namespace {
std::vector<StateSections::Section>& Sections() {
  static std::vector<StateSections::Section> sections;
  return sections;
}
}  // namespace

void StateSections::Register(std::string_view name, Describer describe) {
  for (Section& s : Sections())
    if (s.name == name) {
      s.describe = describe;
      return;
    }
  Sections().push_back({std::string(name), describe});
}

const std::vector<StateSections::Section>& StateSections::All() { return Sections(); }

}  // namespace rr
