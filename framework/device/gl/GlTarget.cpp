/*
 * Keeps an offscreen colour buffer at the size asked for and copies it back to memory as an image.
 * Resize drops the framebuffer and its attachment and builds both anew, and ReadPixels relies on
 * the size it recorded. The copy is flipped to put the top row first, then turned from
 * premultiplied to straight colour.
 */
#include "device/gl/GlTarget.h"

#include <algorithm>
#include <cstring>

#include "core/Premultiplied.h"
#include "device/DeviceError.h"

namespace framework {

void GlTarget::Resize(int Width, int Height, int Samples) {
  // A count of 0 or more cannot match the initial -1, so the first call allocates whatever the
  // size.
  if (Width == fWidth && Height == fHeight && Samples == fSamples) return;
  // The old objects go before the new ones are made.
  fFramebuffer = {};
  fColor = {};
  fTexture = {};
  fWidth = Width;
  fHeight = Height;
  fSamples = Samples;
  // The calls below name binding points, not objects, so they count on each object being bound as
  // it is made.
  fFramebuffer = GlFramebuffer(fName);
  if (Samples > 0) {
    fColor = GlRenderbuffer(fName + " colour");
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, Samples, GL_RGBA8, Width, Height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fColor.Name());
  } else {
    fTexture = GlTexture(fName + " colour", GL_TEXTURE_2D);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Width, Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter needs mipmaps, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fTexture.Name(), 0);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw DeviceError("cannot create a " + std::to_string(Width) + "x" + std::to_string(Height) + " framebuffer with " +
                      std::to_string(Samples) + " samples");
}

TBitmap GlTarget::ReadPixels() const {
  TBitmap bitmap{fWidth, fHeight, {}};
  bitmap.Pixels.resize(static_cast<std::size_t>(fWidth) * static_cast<std::size_t>(fHeight) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fFramebuffer.Name());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, fWidth, fHeight, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.Pixels.data());
  // OpenGL's rows run bottom to top.
  const std::size_t stride = static_cast<std::size_t>(fWidth) * 4;
  std::vector<std::uint8_t> row(stride);
  // With 5 rows, 0 swaps with 4 and 1 with 3, and row 2 stays; fewer than two rows need no swap.
  for (int top = 0, bottom = fHeight - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = bitmap.Pixels.data() + static_cast<std::size_t>(top) * stride;
    std::uint8_t* b = bitmap.Pixels.data() + static_cast<std::size_t>(bottom) * stride;
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
  Straighten(bitmap.Pixels);
  return bitmap;
}

}  // namespace framework
