#include "device/web/CanvasGlContext.h"

#include <emscripten/html5.h>

#include <utility>

#include "device/DeviceError.h"

namespace framework {

// The renderer draws multisampled into framebuffers of its own and copies the result into the
// canvas, which therefore needs no samples, depth or stencil of its own; an opaque canvas spares
// the page blending it over what lies behind.
CanvasGlContext::CanvasGlContext(std::string Selector) : fSelector(std::move(Selector)) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.enableExtensionsByDefault = EM_FALSE;
  fContext = emscripten_webgl_create_context(fSelector.c_str(), &attributes);
  if (fContext <= 0) throw DeviceError("this browser offers no WebGL 2, which the meadow is drawn with");
  emscripten_webgl_make_context_current(fContext);
}

std::optional<TSize> CanvasGlContext::WindowPixels() const {
  TSize size;
  emscripten_get_canvas_element_size(fSelector.c_str(), &size.Width, &size.Height);
  return size;
}

}  // namespace framework
