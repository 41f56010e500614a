#include "runtime/offscreen_view.h"

#include "runtime/gl.h"
#include "runtime/png.h"

namespace rr {

std::unique_ptr<OffscreenView> OffscreenView::Create(int width, int height, std::string* error, GlFlavour flavour) {
  std::unique_ptr<OffscreenView> v(new OffscreenView());
  v->context_ = OffscreenContext::Create(error, flavour);
  if (!v->context_) return nullptr;
  if (!v->target_.Resize(width, height, error)) return nullptr;
  v->renderer_ = std::make_unique<Renderer>();
  if (!v->renderer_->Init(flavour, error)) return nullptr;
  return v;
}

bool OffscreenView::Draw(World& world, std::string* error) {
  if (!context_->MakeCurrent()) {
    if (error) *error = "the offscreen GL context was lost";
    return false;
  }
  renderer_->Render(world, {target_.framebuffer(), target_.width(), target_.height()});
  // A frame counts as drawn once the GPU (llvmpipe's threads, here) has finished it, as a
  // window's swap would wait for it.
  glFinish();
  return true;
}

std::vector<std::uint8_t> OffscreenView::ReadPixels() {
  context_->MakeCurrent();
  target_.Bind();
  glFinish();
  return ReadPixelsTopDown(target_.width(), target_.height());
}

bool OffscreenView::WritePng(const std::string& file, std::string* error) {
  return rr::WritePng(file, target_.width(), target_.height(), ReadPixels(), error);
}

}  // namespace rr
