#pragma once

// The GL headers with prototypes. Desktop: Mesa's libGL exports every core entry point, so no
// loader is needed. Web: emscripten's OpenGL ES 3 (WebGL2). Only src/render/ includes this, and
// a front-end only through render's own headers (the desktop's screenshots draw into an
// `OffscreenTarget`).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
