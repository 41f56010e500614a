#pragma once
// Draws a world's render data (engine/render/render_registry.h) with OpenGL 3.3 core (shaders
// within OpenGL ES 3.0), in named passes (render_passes.cpp): begin (camera, sun), shadows
// (the sun's depth map around the view), target (the frame's own, cleared), lighting, opaque (lit primitives and
// character rigs, instanced, shadowed with soft edges), sky (gradient, sun, clouds), outlines,
// effects (sprites, particles, snow, line ribbons, the physics and navigation debug view),
// world-space canvases, then the screen canvases on top. The window and the offscreen path both draw
// through it; it reads only the world it is given, which need not be the current one.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/shader_program.h"

namespace rr {

class World;
class UiRenderer;

struct RenderViewport {
  unsigned framebuffer = 0;  // 0: the window's
  int width = 0, height = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current context. False (with *error) when shaders or buffers cannot be made.
  bool Init(GlFlavour flavour, std::string* error);
  void Render(World& world, const RenderViewport& viewport);

  struct DebugView {
    bool colliders = false;
    bool navMesh = false;
  };
  DebugView debug;

  // The sun's shadows: cast by mesh renderers that cast them and by rigs, onto what receives
  // them, within radius metres of a point ahead of the camera (fading out at the edge). Only
  // with a sun whose shadows are not None.
  struct Shadows {
    bool enabled = true;
    int mapSize = 1024;  // texels a side
    float radius = 26;
  };
  Shadows shadows;

  struct Counters {
    int instances = 0, drawCalls = 0;
  };
  const Counters& counters() const { return counters_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Counters counters_;
};

}  // namespace rr
