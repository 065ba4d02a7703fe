#pragma once

// The system's GL headers with prototypes: Mesa's libGL exports every core entry point, so
// no loader is needed on the desktop. Only src/render/ includes this.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
