#pragma once
// Process-wide state that belongs to no object (a ledger, a counter of a service) and that the
// runner's dumps show beside the objects: each section describes itself to an Inspector under
// its own name. Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Inspector;

class StateSections {
 public:
  using Describer = void (*)(Inspector&);
  struct Section {
    std::string name;
    Describer describe;
  };
  // A second registration under the same name replaces the first.
  static void Register(std::string_view name, Describer describe);
  // In the order they were first registered.
  static const std::vector<Section>& All();
};

}  // namespace rr
