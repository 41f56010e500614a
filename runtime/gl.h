#pragma once
// OpenGL for the runtime: core 3.3 entry points, called directly (GLVND exports them). The
// renderer keeps to what OpenGL ES 3.0 also has, so the browser build (WebGL2 is ES 3.0) swaps
// this header, not the code.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
