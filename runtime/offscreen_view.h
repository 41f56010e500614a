#pragma once
// Drawing without a display: an EGL surfaceless context, a framebuffer at a fixed size and the
// renderer the window uses. Screenshots read the last frame back.
#include <memory>
#include <string>

#include "runtime/offscreen_context.h"
#include "runtime/render_target.h"
#include "runtime/renderer.h"

namespace rr {

class World;

class OffscreenView {
 public:
  // Null (and *error says why) when no GL context can be had.
  static std::unique_ptr<OffscreenView> Create(int width, int height, std::string* error,
                                               GlFlavour flavour = GlFlavour::DesktopCore);

  bool Draw(World& world, std::string* error);
  // Writes the last drawn frame as PNG.
  bool WritePng(const std::string& file, std::string* error);
  std::vector<std::uint8_t> ReadPixels();
  int width() const { return target_.width(); }
  int height() const { return target_.height(); }
  Renderer& renderer() { return *renderer_; }

 private:
  OffscreenView() = default;
  std::unique_ptr<OffscreenContext> context_;
  RenderTarget target_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace rr
