#pragma once
// A GL 3.3 core context with no window and no display: EGL on Mesa's surfaceless platform.
// The renderer draws into its own framebuffer object while this context is current. An
// OpenGL ES 3.0 context can be had the same way, to check the renderer keeps to ES.
#include <memory>
#include <string>

#include "runtime/shader_program.h"

namespace rr {

class OffscreenContext {
 public:
  // Null (and *error says why) when EGL, the platform or such a context is unavailable.
  static std::unique_ptr<OffscreenContext> Create(std::string* error, GlFlavour flavour = GlFlavour::DesktopCore);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  bool MakeCurrent();
  // "llvmpipe (LLVM 15.0.6, 256 bits)"
  std::string RendererName() const;

 private:
  OffscreenContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace rr
