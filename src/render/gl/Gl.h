#pragma once

// OpenGL 3.3 core entry points. The system libGL exports every core function, so the
// prototypes are linked directly instead of going through a loader.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
