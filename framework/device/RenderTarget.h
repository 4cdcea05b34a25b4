// An offscreen framebuffer with one RGBA8 colour buffer: a renderbuffer when multisampled, a
// texture when not, so that what was drawn there can be drawn from.
#pragma once

#include <epoxy/gl.h>

#include "core/Bitmap.h"

namespace framework {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Reallocates only when the size or sample count changes.
  void Resize(int Width, int Height, int Samples);

  GLuint Framebuffer() const { return fFramebuffer; }
  // Only for a single-sampled target.
  GLuint Texture() const { return fTexture; }
  int Width() const { return fWidth; }
  int Height() const { return fHeight; }

  // Top row first and in straight colour, as images are stored. Only for a single-sampled target.
  TBitmap ReadPixels() const;

 private:
  void Release();

  GLuint fFramebuffer = 0;
  GLuint fColor = 0;
  GLuint fTexture = 0;
  int fWidth = 0;
  int fHeight = 0;
  int fSamples = -1;
};

}  // namespace framework
