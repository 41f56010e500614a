#pragma once
// A GL 3.3 core context with no window and no display: EGL on Mesa's surfaceless platform.
// The renderer draws into its own framebuffer object while this context is current.
#include <memory>
#include <string>

namespace rr {

class OffscreenContext {
 public:
  // Null (and *error says why) when EGL, the platform or a 3.3 core context is unavailable.
  static std::unique_ptr<OffscreenContext> Create(std::string* error);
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
