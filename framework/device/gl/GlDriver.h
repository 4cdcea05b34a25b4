// What differs between the OpenGL under the desktop programs (a driver's OpenGL 3.3 core, through
// epoxy) and under the web page (the browser's WebGL 2): each side in one file,
// GlDriverDesktop.cpp and GlDriverWeb.cpp. Every function needs the renderer's context current.
#pragma once

#include <optional>
#include <string>

#include "device/gl/GlErrors.h"

namespace framework::gl_driver {

// Why the current context cannot draw the program's frames; nothing when it can.
std::optional<std::string> Shortfall();

// What every shader stage opens with: the GLSL version, and for OpenGL ES the precisions that
// it asks to be named.
extern const char* const kShaderPreamble;

// Has the driver report its errors to Errors as they happen, where it can (KHR_debug's debug
// output); false where it cannot. Stopped before Errors goes.
bool StartDebugOutput(GlErrors& Errors);
void StopDebugOutput();

// Whether the error flags are read after every pass. A desktop driver answers from memory; a
// browser only after a round trip to its GPU process, which would stall every frame, so there
// they are read after set-up and the first frame, which between them run every pass.
bool ChecksEachPass();

// Waits until the device has finished every frame asked for. A browser finishes a frame only
// once the animation frame that drew it has returned, so there waiting would only stall.
void Finish();

// The API and the adapter that draw, as a person would name them.
std::string Description();

}  // namespace framework::gl_driver
