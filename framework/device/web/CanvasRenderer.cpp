#include "device/web/CanvasRenderer.h"

#include <emscripten/html5.h>

#include <exception>
#include <utility>

#include "device/DeviceError.h"
#include "device/gl/GlApi.h"
#include "device/web/CanvasGlContext.h"
#include "system/Diagnostics.h"

namespace framework {

namespace {

constexpr const char* kLostForGood =
    "the graphics device's WebGL context was lost and the browser has not given it back; reloading the page may "
    "bring the meadow back";

CanvasRenderer& Of(void* renderer) { return *static_cast<CanvasRenderer*>(renderer); }

// Preventing the default is how a page tells the browser it will make everything anew, without
// which the browser never gives the context back.
EM_BOOL OnContextLost(int, const void*, void* renderer) {
  Of(renderer).Lose();
  return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void* renderer) {
  Of(renderer).Restore();
  return EM_TRUE;
}

EM_BOOL OnAnimationFrameLost(double, void* renderer) { return Of(renderer).WaitForContext(); }

}  // namespace

CanvasRenderer::CanvasRenderer(std::string Selector) : fSelector(std::move(Selector)) {
  Build();
  emscripten_set_webglcontextlost_callback(fSelector.c_str(), this, EM_FALSE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(fSelector.c_str(), this, EM_FALSE, OnContextRestored);
}

CanvasRenderer::~CanvasRenderer() {
  emscripten_set_webglcontextlost_callback(fSelector.c_str(), nullptr, EM_FALSE, nullptr);
  emscripten_set_webglcontextrestored_callback(fSelector.c_str(), nullptr, EM_FALSE, nullptr);
}

void CanvasRenderer::Build() {
  fRenderer = std::make_unique<GlRenderer>(std::make_unique<CanvasGlContext>(fSelector));
  fDescription = fRenderer->Description();
}

TSize CanvasRenderer::FrameSize(TSize Asked) { return fRenderer ? fRenderer->FrameSize(Asked) : Asked; }

bool CanvasRenderer::Draw(const TFrame& Frame) { return fRenderer && fRenderer->Draw(Frame); }

void CanvasRenderer::Present() {
  if (fRenderer) fRenderer->Present();
}

void CanvasRenderer::Finish() {
  if (fRenderer) fRenderer->Finish();
}

TBitmap CanvasRenderer::ReadPixels() { return fRenderer ? fRenderer->ReadPixels() : TBitmap(); }

// Everything made on the lost context is gone with it, and deleting it now, while the context
// takes no calls, raises no error on the context the browser may give back.
void CanvasRenderer::Lose() {
  fRenderer.reset();
  fFramesLost = 0;
  if (fWaiting || fGaveUp) return;
  fWaiting = true;
  emscripten_request_animation_frame_loop(OnAnimationFrameLost, this);
}

// The last frame is drawn again at once, so that a page whose run is over or paused, which draws
// no new frame, shows its meadow as it was.
void CanvasRenderer::Restore() {
  if (fGaveUp) return;
  // The error flags may still hold the loss itself, which the new renderer would take for its own.
  while (glGetError() != GL_NO_ERROR) {
  }
  try {
    Build();
    if (OnPictureLost) OnPictureLost();
  } catch (const std::exception& error) {
    fRenderer.reset();
    // Lost again while being made anew: the browser gives it back once more.
    if (emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context())) return;
    fGaveUp = true;
    Report(std::string("the meadow cannot be drawn again on the WebGL context the browser gave back: ") + error.what());
  }
}

bool CanvasRenderer::WaitForContext() {
  if (fRenderer || fGaveUp) {
    fWaiting = false;
    return false;
  }
  if (++fFramesLost < kFramesToComeBack) return true;
  fWaiting = false;
  fGaveUp = true;
  Report(kLostForGood);
  return false;
}

}  // namespace framework
