// The browser's WebGL 2 context on the page's canvas, current for good. The browser shows what
// was drawn into the canvas's own framebuffer once the animation frame that drew it returns.
//
// A canvas has one WebGL context for the page's life, which the browser may take away and give
// back: each CanvasGlContext made on the canvas takes that one, and none destroys it, which
// would also drop every listener the page has on the canvas.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "device/gl/GlContext.h"

namespace framework {

class CanvasGlContext : public GlContext {
 public:
  // Selector names the canvas as html5.h does. Throws DeviceError where the browser offers no
  // WebGL 2 there.
  explicit CanvasGlContext(std::string Selector);
  CanvasGlContext(const CanvasGlContext&) = delete;
  CanvasGlContext& operator=(const CanvasGlContext&) = delete;

  // The canvas's pixels, which its surface sets.
  std::optional<TSize> WindowPixels() const override;
  void Swap() override {}

 private:
  std::string fSelector;
  std::intptr_t fContext;
};

}  // namespace framework
