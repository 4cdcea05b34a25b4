// The OpenGL the device layer draws with, named in this one place: a desktop driver's, whose
// functions epoxy loads at run time, or a browser's WebGL 2, the OpenGL ES 3.0 that Emscripten
// binds when the page is linked. What else differs between them is in GlDriverDesktop.cpp and
// GlDriverWeb.cpp.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// The kinds of object KHR_debug names, which the object handles are typed by (GlObject.h): WebGL
// has no KHR_debug, so OpenGL ES's headers lack the ones it does not otherwise use.
#define GL_BUFFER 0x82E0
#define GL_SHADER 0x82E1
#define GL_PROGRAM 0x82E2
#define GL_VERTEX_ARRAY 0x8074
#else
#include <epoxy/gl.h>
#endif
