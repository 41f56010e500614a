#pragma once
// Environment lighting refresh, called after the skybox changes.
namespace rr {

class DynamicGI {
 public:
  // Recomputes the current world's ambient light from its skybox (RenderSettings).
  static void UpdateEnvironment();
};

}  // namespace rr
