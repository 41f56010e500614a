/*
 * Brings up an EGL display and a windowless GL or GLES context on it, handing back an owner object
 * only once the context is current. Each EGL step in Create builds on the ones before, and a
 * failure returns null with a reason. The destructor destroys the context but leaves the display
 * running.
 */
#include "runtime/offscreen_context.h"

#include <cstdio>
#include <string_view>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "runtime/gl.h"

namespace rr {
namespace {

// eglGetError reports on this thread's latest EGL call and resets the code, so call this before
// any other EGL function.
std::string EglErrorText(const char* what) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
  return buf;
}

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const std::string_view all(list), want(name);
  // Only whole names count: where the list holds EGL_KHR_image_base, a search for EGL_KHR_image
  // hits that text but fails the end test and goes on.
  for (std::size_t pos = 0; (pos = all.find(want, pos)) != std::string_view::npos; pos += want.size()) {
    const bool startOk = pos == 0 || all[pos - 1] == ' ';
    const bool endOk = pos + want.size() == all.size() || all[pos + want.size()] == ' ';
    if (startOk && endOk) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* error, GlFlavour flavour) {
  auto fail = [&](std::string why) -> std::unique_ptr<OffscreenContext> {
    if (error) *error = "no offscreen GL context: " + why;
    return nullptr;
  };
  // With no display this asks for the client extensions; a null answer counts as not found.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
    return fail("EGL has no surfaceless platform (Mesa's EGL is needed: package libegl-mesa0)");
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return fail("eglGetPlatformDisplayEXT is missing");
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return fail(EglErrorText("eglGetPlatformDisplayEXT"));
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return fail(EglErrorText("eglInitialize"));
  const bool es = flavour == GlFlavour::Es3;
  // Chooses the API that eglCreateContext makes a context for, so it must come first.
  if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) return fail(EglErrorText("eglBindAPI"));
  const EGLint core[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                         EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  const EGLint gles[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, es ? gles : core);
  if (context == EGL_NO_CONTEXT) return fail(EglErrorText(es ? "eglCreateContext(ES 3.0)" : "eglCreateContext(GL 3.3 core)"));
  std::unique_ptr<OffscreenContext> c(new OffscreenContext());
  c->display_ = display;
  c->context_ = context;
  // The error text is built before c is destroyed, so the destructor's EGL calls cannot replace
  // the code.
  if (!c->MakeCurrent()) return fail(EglErrorText("eglMakeCurrent"));
  return c;
}

OffscreenContext::~OffscreenContext() {
  if (!display_) return;
  // A context that is still current would only be marked for deletion, so it is released first.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display_, context_);
  // The display stays initialised: terminating it unloads Mesa's driver, which makes the
  // driver's own small leaks at exit unreadable to leak checkers, and a later context in the
  // same process (tests) reuses it.
}

bool OffscreenContext::MakeCurrent() {
  return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

std::string OffscreenContext::RendererName() const {
  // Asks whichever context is current; a null answer becomes an empty string.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

}  // namespace rr
