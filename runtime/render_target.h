#pragma once
// An offscreen framebuffer (RGBA8 colour, 24-bit depth) the renderer draws into when there is
// no window, and that screenshots read back.
#include <cstdint>
#include <string>
#include <vector>

namespace rr {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)creates the buffers at this size; needs a current GL context.
  bool Resize(int width, int height, std::string* error);
  void Bind() const;
  int width() const { return width_; }
  int height() const { return height_; }
  unsigned framebuffer() const { return framebuffer_; }

 private:
  void Release();
  unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

// Reads the bound framebuffer's colour as RGBA rows from the top of the image down.
std::vector<std::uint8_t> ReadPixelsTopDown(int width, int height);

}  // namespace rr
