/*
 * Turns a frame's fill and scenes into OpenGL calls on one multisampled target, then resolves that
 * into a plain one for showing and reading back. BeginFrame binds the target that the drawing
 * methods write to without binding it themselves; BeginLayer redirects them into the layer and
 * EndLayer brings them back. EndFrame must run before PresentTo, which copies the resolved image.
 * Gradient colours and card textures stay on the device between frames and are uploaded again only
 * when their version changes.
 */
#include "device/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "device/DeviceError.h"
#include "device/FramePixels.h"
#include "device/gl/GlDriver.h"
#include "device/gl/GlShaders.h"
#include "system/Diagnostics.h"

namespace framework {

GlRenderer::GlRenderer(std::unique_ptr<GlContext> Context) : fContext(std::move(Context)) {
  if (const std::optional<std::string> shortfall = gl_driver::Shortfall()) throw DeviceError(*shortfall);
  // Made once the context is current. It is declared after fContext, so it is destroyed first and
  // can still unhook its callback.
  fErrors = std::make_unique<GlErrors>();
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  fSamples = std::min(kWantedSamples, static_cast<int>(maxSamples));
  if (fSamples < kWantedSamples)
    Note(std::to_string(kWantedSamples) + "-sample multisampling is not available; drawing with " +
         std::to_string(fSamples));

  // The viewport query writes two values, width and height, which fill the last two places. The
  // smallest of the four bounds both sides of a frame: 16384, 8192, 32768 and 32768 give 8192.
  GLint limits[4] = {};
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limits[0]);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limits[1]);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, &limits[2]);
  fLargestFrame = *std::min_element(std::begin(limits), std::end(limits));

  fGradientProgram =
      std::make_unique<GlShaderProgram>("gradient", shaders::kFullTargetVertex, shaders::kGradientFragment);
  fSceneProgram = std::make_unique<GlShaderProgram>("scene", shaders::kSceneVertex, shaders::kSceneFragment);
  fGradientUniforms = {fGradientProgram->Uniform("uTargetSize"), fGradientProgram->Uniform("uStart"),
                       fGradientProgram->Uniform("uStop")};
  fGradientProgram->Use();
  glUniform1i(fGradientProgram->Uniform("uColours"), kGradientColoursUnit);
  fGradientColours = GlTexture("gradient colours", GL_TEXTURE_2D);
  // The default minifying filter wants mipmaps, which this one-level texture lacks, and without
  // them it would be incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  fViewProjectionUniform = fSceneProgram->Uniform("uViewProjection");
  fSceneProgram->Use();
  glUniform1i(fSceneProgram->Uniform("uTextures"), 0);

  fEmptyVertexArray = GlVertexArray("gradient vertex array");
  // The index buffer's binding belongs to the vertex array bound when it is made.
  fSceneVertexArray = GlVertexArray("scene vertex array");
  // Making a buffer also binds it, and each attribute below records the vertex buffer bound at
  // that moment.
  fVertexBuffer = GlBuffer("scene vertices", GL_ARRAY_BUFFER);
  fIndexBuffer = GlBuffer("scene indices", GL_ELEMENT_ARRAY_BUFFER);
  constexpr GLsizei stride = sizeof(TSceneVertex);
  auto attribute = [](GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    // OpenGL takes an offset into the bound buffer in the guise of a pointer.
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));  // NOLINT(performance-no-int-to-ptr)
  };
  attribute(0, 3, offsetof(TSceneVertex, Position));
  attribute(1, 2, offsetof(TSceneVertex, TexCoord));
  attribute(2, 1, offsetof(TSceneVertex, Layer));
  attribute(3, 1, offsetof(TSceneVertex, Opacity));
  // Unbound so that a later index buffer binding cannot change the scene's vertex array.
  glBindVertexArray(0);
  fErrors->Check("set-up");
}

void GlRenderer::Present() {
  // Offscreen there is no window size, so nothing is copied or swapped.
  if (const std::optional<TSize> window = fContext->WindowPixels()) {
    PresentTo(0, *window);
    fContext->Swap();
  }
  fCheckingErrors = gl_driver::ChecksEachPass();
}

void GlRenderer::Finish() { gl_driver::Finish(); }

std::string GlRenderer::Description() const { return gl_driver::Description(); }

void GlRenderer::CheckErrors(const char* Pass) {
  if (fCheckingErrors) fErrors->Check(Pass);
}

// The driver states its largest side, but may refuse a multisampled target within it for its
// size in all: the largest it then takes is found by asking for less, and kept.
TSize GlRenderer::FrameSize(TSize Asked) {
  if (Asked.Width <= 0 || Asked.Height <= 0) return Asked;
  // An area refused for an earlier frame already limits this one, so a known failure is not tried
  // again.
  TSize size = FittedFrame(Asked, fLargestFrame, fLargestArea);
  for (;;) {
    try {
      fMultisampled.Resize(size.Width, size.Height, fSamples);
      fResolved.Resize(size.Width, size.Height, 0);
      break;
    } catch (const DeviceError&) {
      // Widened before multiplying, as two large sides can overflow an int. A refused 4000 by 3000
      // frame, 12,000,000 pixels, lowers the limit to 9,000,000; the shrinking ends at one pixel,
      // where the error is passed on.
      const long long area = static_cast<long long>(size.Width) * size.Height;
      if (area <= 1) throw;
      fLargestArea = area * 3 / 4;
      size = FittedFrame(Asked, fLargestFrame, fLargestArea);
    }
  }
  SayScaledOnce(Asked, size, fLargestFrame, fLargestArea, "OpenGL", fSaidScaled);
  return size;
}

void GlRenderer::BeginFrame(TSize Pixels) {
  fMultisampled.Resize(Pixels.Width, Pixels.Height, fSamples);
  fResolved.Resize(Pixels.Width, Pixels.Height, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, fMultisampled.Framebuffer());
  glViewport(0, 0, Pixels.Width, Pixels.Height);
  // With no depth test, what is drawn later covers what came before, so the order of calls decides
  // what is on top.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
}

TPixelRect GlRenderer::FromBottom(const TPixelRect& Rect) const {
  // In a frame 600 high, a rectangle at Y 50 and 200 high has its lower edge at 600 - 50 - 200 =
  // 350 from the bottom.
  return {Rect.X, fMultisampled.Height() - Rect.Y - Rect.Height, Rect.Width, Rect.Height};
}

void GlRenderer::EndFrame() {
  const int width = fMultisampled.Width();
  const int height = fMultisampled.Height();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fMultisampled.Framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fResolved.Framebuffer());
  // Resolving needs equal rectangles, so any scaling waits for PresentTo, which reads the
  // single-sampled copy.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  CheckErrors("paint");
}

void GlRenderer::PresentTo(GLuint Target, TSize TargetSize) {
  const int width = fResolved.Width();
  const int height = fResolved.Height();
  // Equal sizes copy pixel for pixel; otherwise linear filtering smooths the stretch.
  const bool scaled = width != TargetSize.Width || height != TargetSize.Height;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fResolved.Framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Target);
  glBlitFramebuffer(0, 0, width, height, 0, 0, TargetSize.Width, TargetSize.Height, GL_COLOR_BUFFER_BIT,
                    scaled ? GL_LINEAR : GL_NEAREST);
  CheckErrors("present");
}

void GlRenderer::DrawFill(const TFrameFill& Fill) {
  // Without gradient colours the fill is one colour, and a clear covers the whole target whatever
  // the viewport.
  if (Fill.Colours.empty()) {
    glClearColor(Fill.Colour.r, Fill.Colour.g, Fill.Colour.b, Fill.Colour.a);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  glActiveTexture(GL_TEXTURE0 + kGradientColoursUnit);
  glBindTexture(GL_TEXTURE_2D, fGradientColours.Name());
  // The colours form a texture one pixel high, with a texel for each. The stored version starts at
  // 0, so a first gradient must carry another number to be uploaded.
  if (Fill.Version != fGradientVersion) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, static_cast<GLsizei>(Fill.Colours.size()), 1, 0, GL_RGBA, GL_FLOAT,
                 Fill.Colours.data());
    fGradientVersion = Fill.Version;
  }
  // Unit 0 becomes active again because UploadTextures binds to whichever unit is active.
  glActiveTexture(GL_TEXTURE0);
  fGradientProgram->Use();
  glUniform2f(fGradientUniforms.TargetSize, static_cast<float>(fMultisampled.Width()),
              static_cast<float>(fMultisampled.Height()));
  glUniform2f(fGradientUniforms.Start, Fill.Start.X, Fill.Start.Y);
  glUniform2f(fGradientUniforms.Stop, Fill.Stop.X, Fill.Stop.Y);
  glBindVertexArray(fEmptyVertexArray.Name());
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::BeginLayer(const TFrameScene& Scene) {
  if (!fLayer) fLayer = std::make_unique<GlLayer>();
  // Begin leaves the layer's framebuffer bound, so DrawCards draws there until EndLayer.
  fLayer->Begin(fMultisampled.Width(), fMultisampled.Height(), fSamples, Scene.Colour);
}

void GlRenderer::EndLayer(const TFrameScene& Scene) {
  fLayer->Composite(fMultisampled.Framebuffer(), FromBottom(Scene.Visible), Scene.Opacity);
  // Composite narrows the viewport to the visible rectangle; it is widened to the full frame again
  // here.
  glViewport(0, 0, fMultisampled.Width(), fMultisampled.Height());
}

void GlRenderer::DrawCards(const TFrameScene& Scene) {
  UploadTextures(Scene.Textures);
  const TPixelRect area = FromBottom(Scene.Area);
  glViewport(area.X, area.Y, area.Width, area.Height);

  // This brings back the index buffer's binding but not the vertex buffer's, which is no part of a
  // vertex array. The uploads below rely on fVertexBuffer staying bound since the constructor, so
  // code that binds another GL_ARRAY_BUFFER must restore it.
  glBindVertexArray(fSceneVertexArray.Name());
  const std::size_t vertexBytes = Scene.Vertices.size_bytes();
  const std::size_t indexBytes = Scene.Indices.size_bytes();
  // Orphaning the buffers lets the driver hand out fresh storage instead of waiting on the last frame.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), Scene.Vertices.data());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), Scene.Indices.data());

  fSceneProgram->Use();
  // Vectors are multiplied from the right, so the view applies first and the projection second.
  const glm::mat4 viewProjection = Scene.Projection * Scene.View;
  glUniformMatrix4fv(fViewProjectionUniform, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, fTextureArray.Name());
  glEnable(GL_BLEND);
  // Blending for premultiplied colour: the source is added as it is, and the target keeps one
  // minus its alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The null pointer is an offset of zero into the bound index buffer.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(Scene.Indices.size()), GL_UNSIGNED_INT, nullptr);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glViewport(0, 0, fMultisampled.Width(), fMultisampled.Height());
}

void GlRenderer::UploadTextures(const TFrameTextures& Textures) {
  // An unchanged version skips the upload and the mipmaps; changed pixels under an old version
  // would not reach the device.
  if (Textures.Version == fTexturesVersion) return;
  if (fTextureArray.Name() == 0) fTextureArray = GlTexture("scene textures", GL_TEXTURE_2D_ARRAY);
  glBindTexture(GL_TEXTURE_2D_ARRAY, fTextureArray.Name());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, Textures.Width, Textures.Height, Textures.Layers, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, Textures.Pixels.data());
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The smaller levels are computed from level 0, so this must follow every upload, or the
  // minifying filter would read stale or absent levels.
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  fTexturesVersion = Textures.Version;
}

}  // namespace framework
