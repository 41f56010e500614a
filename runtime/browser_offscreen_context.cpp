// The browser build draws only into its page's canvas: there is no display-less context, so
// the runner's --render and the offscreen tests report that and go on without pictures.
#include "runtime/offscreen_context.h"

namespace rr {

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* error, GlFlavour) {
  if (error) *error = "no offscreen GL context in the browser build (the page's canvas is the only one)";
  return nullptr;
}

OffscreenContext::~OffscreenContext() = default;

bool OffscreenContext::MakeCurrent() { return false; }

std::string OffscreenContext::RendererName() const { return ""; }

}  // namespace rr
