#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

#include "device/gl/GlDriver.h"
#include "device/gl/GlObject.h"

// WebGL names itself and, through the renderer-info extension that Chromium and Firefox offer,
// the adapter underneath; without the extension the browser says only its own name.
EM_JS(char*, WebGlDescription, (), {
  const info = GLctx.getExtension('WEBGL_debug_renderer_info');
  const adapter = GLctx.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER);
  return allocateUTF8(GLctx.getParameter(GLctx.VERSION) + ' on ' + adapter);
});

namespace framework {

// WebGL has no KHR_debug: objects take no names, and errors are only in the flags.
bool HasKhrDebug() { return false; }

void LabelGlObject(GLenum, GLuint, std::string_view) {}

namespace gl_driver {

// A WebGL 2 context is all the renderer needs: the canvas's context is made for it or not at all.
std::optional<std::string> Shortfall() { return std::nullopt; }

const char* const kShaderPreamble =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DArray;\n";

bool StartDebugOutput(GlErrors&) { return false; }

void StopDebugOutput() {}

bool ChecksEachPass() { return false; }

void Finish() {}

std::string Description() {
  const std::unique_ptr<char, decltype(&std::free)> text(WebGlDescription(), &std::free);
  return text.get();
}

}  // namespace gl_driver

}  // namespace framework
