// An offscreen framebuffer with one RGBA8 colour buffer: a renderbuffer when multisampled, a
// texture when not, so that what was drawn there can be drawn from.
#pragma once

#include "device/gl/GlApi.h"

#include <string>
#include <utility>

#include "core/Bitmap.h"
#include "device/gl/GlObject.h"

namespace framework {

class GlTarget {
 public:
  // Debuggers see the framebuffer as Name and its colour buffer as "Name colour".
  explicit GlTarget(std::string Name) : fName(std::move(Name)) {}

  // Reallocates only when the size or sample count changes.
  void Resize(int Width, int Height, int Samples);

  GLuint Framebuffer() const { return fFramebuffer.Name(); }
  // Only for a single-sampled target.
  GLuint Texture() const { return fTexture.Name(); }
  int Width() const { return fWidth; }
  int Height() const { return fHeight; }

  // Top row first and in straight colour, as images are stored. Only for a single-sampled target.
  TBitmap ReadPixels() const;

 private:
  std::string fName;
  GlFramebuffer fFramebuffer;
  GlRenderbuffer fColor;
  GlTexture fTexture;
  int fWidth = 0;
  int fHeight = 0;
  int fSamples = -1;
};

}  // namespace framework
