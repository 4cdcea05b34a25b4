/*
 * Draws a frame with OpenGL into a multisampled target, resolves that into a single-sample one,
 * and copies the result to the window if there is one. Draw runs BeginFrame, the fill, the scenes
 * in order and EndFrame; Present then shows whatever was resolved last. Colours are premultiplied
 * by their alpha throughout, which the blending relies on. The last gradient and the last scene
 * textures stay on the device and are uploaded again only when they differ.
 */
#include "device/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "core/Context3D.h"
#include "device/DeviceError.h"
#include "device/FramePixels.h"
#include "device/Premultiplied.h"
#include "device/Shaders.h"
#include "private/GlDriver.h"
#include "system/Diagnostics.h"

namespace framework {

GlRenderer::GlRenderer(std::unique_ptr<GlContext> Context) : fContext(std::move(Context)) {
  // Comes before the rest of the set-up, so a context that falls short is refused before any
  // shader or buffer is made.
  if (const std::optional<std::string> shortfall = gl_driver::Shortfall()) throw DeviceError(*shortfall);
  fErrors = std::make_unique<GlErrors>();
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  fSamples = std::min(kWantedSamples, static_cast<int>(maxSamples));
  if (fSamples < kWantedSamples)
    Note(std::to_string(kWantedSamples) + "-sample multisampling is not available; drawing with " +
           std::to_string(fSamples));

  // Four entries for three queries, because GL_MAX_VIEWPORT_DIMS writes a width and a height.
  // Limits of 16384, 8192, 32768 and 32768 give a largest side of 8192.
  GLint limits[4] = {};
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limits[0]);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limits[1]);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, &limits[2]);
  fLargestFrame = *std::min_element(std::begin(limits), std::end(limits));

  fGradientProgram =
      std::make_unique<ShaderProgram>("gradient", shaders::kFullTargetVertex, shaders::kGradientFragment);
  fSceneProgram = std::make_unique<ShaderProgram>("scene", shaders::kSceneVertex, shaders::kSceneFragment);
  fGradientUniforms = {fGradientProgram->Uniform("uTargetSize"), fGradientProgram->Uniform("uStart"),
                       fGradientProgram->Uniform("uStop")};
  // glUniform calls act on the program in use, so each program is made current before its sampler
  // is set.
  fGradientProgram->Use();
  glUniform1i(fGradientProgram->Uniform("uPoints"), kGradientPointsUnit);
  fGradientPoints = GlTexture("gradient points", GL_TEXTURE_2D);
  // The default minifying filter expects mipmaps, which this texture lacks, and it would then read
  // as incomplete. Nearest also keeps neighbouring points from being mixed.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  fViewProjectionUniform = fSceneProgram->Uniform("uViewProjection");
  fSceneProgram->Use();
  glUniform1i(fSceneProgram->Uniform("uTextures"), 0);

  // A core context draws nothing without a vertex array bound, even when the draw reads no
  // attributes.
  fEmptyVertexArray = GlVertexArray("gradient vertex array");
  // The index buffer's binding belongs to the vertex array bound when it is made.
  fSceneVertexArray = GlVertexArray("scene vertex array");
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
  glBindVertexArray(0);
  // Calls Check directly, so set-up errors are recorded whatever fCheckingErrors holds.
  fErrors->Check("set-up");
}

bool GlRenderer::Draw(const TFrame& Frame) {
  // A frame without pixels returns before anything is touched, so the last resolved picture stays.
  if (!BeginFrame(Frame.PixelWidth, Frame.PixelHeight)) return false;
  DrawFill(Frame.Fill);
  for (const TFrameScene& scene : Frame.Scenes) DrawScene(Frame, scene);
  EndFrame();
  return true;
}

void GlRenderer::Present() {
  if (const std::optional<TSize> window = fContext->WindowPixels()) {
    PresentTo(0, *window);
    fContext->Swap();
  }
  // Takes effect from the next pass on; the passes up to here ran under the earlier value.
  fCheckingErrors = gl_driver::ChecksEachPass();
}

void GlRenderer::Finish() { gl_driver::Finish(); }

std::string GlRenderer::Description() const { return gl_driver::Description(); }

void GlRenderer::CheckErrors(const char* Pass) {
  if (fCheckingErrors) fErrors->Check(Pass);
}

// The driver states its largest side, but may refuse a multisampled target within it for its
// size in all: the largest it then takes is found by asking for less, and kept.
bool GlRenderer::BeginFrame(int PixelWidth, int PixelHeight) {
  if (PixelWidth <= 0 || PixelHeight <= 0) return false;
  const TSize asked{PixelWidth, PixelHeight};
  TSize size = FittedFrame(asked, fLargestFrame, fLargestArea);
  // Each refusal lowers the area limit by a quarter: 8000 x 6000 is 48,000,000 pixels, so the next
  // try may have at most 36,000,000. The loop ends when both targets fit, or rethrows once a
  // single pixel is refused.
  for (;;) {
    try {
      fMultisampled.Resize(size.Width, size.Height, fSamples);
      fResolved.Resize(size.Width, size.Height, 0);
      break;
    } catch (const DeviceError&) {
      // Widened before multiplying, since a product such as 65536 x 65536 overflows an int.
      const long long area = static_cast<long long>(size.Width) * size.Height;
      if (area <= 1) throw;
      fLargestArea = area * 3 / 4;
      size = FittedFrame(asked, fLargestFrame, fLargestArea);
    }
  }
  SayScaledOnce(asked, size, fLargestFrame, fLargestArea, "OpenGL", fSaidScaled);
  PixelWidth = size.Width;
  PixelHeight = size.Height;
  glBindFramebuffer(GL_FRAMEBUFFER, fMultisampled.Framebuffer());
  glViewport(0, 0, PixelWidth, PixelHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // The gradient must replace what the target held, so blending is off here; DrawCards turns it on
  // for its own draw and off again.
  glDisable(GL_BLEND);
  return true;
}

void GlRenderer::EndFrame() {
  const int width = fMultisampled.Width();
  const int height = fMultisampled.Height();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fMultisampled.Framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fResolved.Framebuffer());
  // Resolving a multisampled framebuffer needs equal source and destination rectangles, which is
  // why BeginFrame gives both targets the same size.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  CheckErrors("paint");
}

void GlRenderer::PresentTo(GLuint Target, TSize TargetSize) {
  const int width = fResolved.Width();
  const int height = fResolved.Height();
  // Differs when the frame was drawn smaller than the window, or the window has changed size
  // since; the blit then stretches the picture with linear filtering.
  const bool scaled = width != TargetSize.Width || height != TargetSize.Height;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fResolved.Framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Target);
  glBlitFramebuffer(0, 0, width, height, 0, 0, TargetSize.Width, TargetSize.Height, GL_COLOR_BUFFER_BIT,
                    scaled ? GL_LINEAR : GL_NEAREST);
  CheckErrors("present");
}

void GlRenderer::DrawFill(const TBrush& Fill) {
  if (Fill.Kind != TBrushKind::Gradient || Fill.Gradient.Points.empty()) {
    // A fill that is neither solid nor a gradient, and a gradient without points, clear to fully
    // transparent.
    glm::vec4 colour = Fill.Kind == TBrushKind::Solid ? Premultiplied(Fill.Color) : glm::vec4(0);
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  const TGradient& gradient = Fill.Gradient;
  const auto count = static_cast<GLsizei>(gradient.Points.size());
  // Laid out as a texture of two rows, colours first and then offsets in the red channel. Three
  // points make a 3 x 2 texture: entries 0 to 2 are colours, 3 to 5 their offsets.
  std::vector<glm::vec4> points;
  points.reserve(gradient.Points.size() * 2);
  for (const TGradientPoint& point : gradient.Points) points.push_back(Premultiplied(point.Color));
  for (const TGradientPoint& point : gradient.Points) points.emplace_back(point.Offset, 0, 0, 0);
  glActiveTexture(GL_TEXTURE0 + kGradientPointsUnit);
  glBindTexture(GL_TEXTURE_2D, fGradientPoints.Name());
  // Compares colours and offsets together. The start and stop positions are uniforms, so moving
  // the gradient uploads nothing.
  if (points != fUploadedGradient) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, count, 2, 0, GL_RGBA, GL_FLOAT, points.data());
    fUploadedGradient = std::move(points);
  }
  // UploadTextures binds to whichever unit is active, so the gradient's unit must not stay
  // selected.
  glActiveTexture(GL_TEXTURE0);
  fGradientProgram->Use();
  glUniform2f(fGradientUniforms.TargetSize, static_cast<float>(fMultisampled.Width()),
              static_cast<float>(fMultisampled.Height()));
  glUniform2f(fGradientUniforms.Start, gradient.StartPosition.X, gradient.StartPosition.Y);
  glUniform2f(fGradientUniforms.Stop, gradient.StopPosition.X, gradient.StopPosition.Y);
  glBindVertexArray(fEmptyVertexArray.Name());
  // No attributes are bound, so the vertex shader has to place the three corners by itself.
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// A clear, fully opaque viewport's image composited over the form and its scene drawn straight
// over the form with premultiplied blending give the same picture; the second takes one pass
// and no memory of its own, so only other viewports get a layer.
void GlRenderer::DrawScene(const TFrame& Frame, const TFrameScene& Scene) {
  const int frameWidth = fMultisampled.Width();
  const int frameHeight = fMultisampled.Height();
  const auto [width, height] = ScenePixelSize(Frame, Scene, {frameWidth, frameHeight});
  const float opacity = std::clamp(Scene.Opacity, 0.0f, 1.0f);
  if (width <= 0 || height <= 0 || opacity == 0) return;
  // OpenGL counts rows from the bottom. In a frame 600 high, a scene 200 high starts at 400; one
  // 800 high starts at -200, and its visible part is then clamped to start at 0 and be 600 high.
  const TPixelRect area{0, frameHeight - height, width, height};  // at the form's top left
  const int visibleBottom = std::max(area.Y, 0);
  const TPixelRect visible{0, visibleBottom, std::min(width, frameWidth), frameHeight - visibleBottom};

  const glm::vec4 colour = Premultiplied(Scene.Color);
  const bool layered = colour.a > 0 || opacity < 1;
  if (layered) {
    // Made for the first scene that needs it and kept for later ones.
    if (!fLayer) fLayer = std::make_unique<ViewportLayer>();
    fLayer->Begin(frameWidth, frameHeight, fSamples, colour);
  }
  // Covers the whole area even where it leaves the frame, so an oversized scene is cropped rather
  // than squeezed.
  glViewport(area.X, area.Y, area.Width, area.Height);
  DrawCards(*Scene.Scene);
  if (layered) fLayer->Composite(fMultisampled.Framebuffer(), visible, opacity);
  // The next scene's passes expect the viewport to span the full frame again.
  glViewport(0, 0, frameWidth, frameHeight);
}

void GlRenderer::DrawCards(const TContext3D& Context) {
  // A scene without cards can still have a background colour, which DrawScene composites from the
  // layer.
  if (Context.Indices().empty()) return;
  UploadTextures(Context);

  // Binding the vertex array brings the index buffer along but not GL_ARRAY_BUFFER, so the vertex
  // upload below needs fVertexBuffer to be bound there still.
  glBindVertexArray(fSceneVertexArray.Name());
  const auto& vertices = Context.Vertices();
  const auto& indices = Context.Indices();
  // Orphaning the buffers lets the driver hand out fresh storage instead of waiting on the last frame.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TSceneVertex)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(TSceneVertex)), vertices.data());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                  indices.data());

  fSceneProgram->Use();
  glm::mat4 viewProjection = Context.Projection() * Context.View();
  glUniformMatrix4fv(fViewProjectionUniform, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, fTextureArray.Name());
  glEnable(GL_BLEND);
  // The source is added unscaled because its colour already carries its alpha: half-opaque red
  // (0.5, 0, 0, 0.5) over white gives (1, 0.5, 0.5, 1).
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // With no depth test, cards overlap in index order, later ones on top.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void GlRenderer::UploadTextures(const TContext3D& Context) {
  if (fTextures.Holds(Context)) return;
  const std::vector<const TBitmap*> layers = SceneTextures::Layers(Context);
  // The first bitmap sets the size of the whole array, and as many pixels are read from each of
  // the others, so all must share that size.
  const int width = layers.empty() ? 0 : layers.front()->Width;
  const int height = layers.empty() ? 0 : layers.front()->Height;
  if (fTextureArray.Name() == 0) fTextureArray = GlTexture("scene textures", GL_TEXTURE_2D_ARRAY);
  glBindTexture(GL_TEXTURE_2D_ARRAY, fTextureArray.Name());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, width, height, static_cast<GLsizei>(layers.size()), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  // OpenGL has copied the pixels by the time each call returns, so the premultiplied ones need not
  // outlive it.
  for (std::size_t layer = 0; layer < layers.size(); ++layer)
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(layer), width, height, 1, GL_RGBA,
                    GL_UNSIGNED_BYTE, PremultipliedPixels(*layers[layer]).data());
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Must follow the upload of all layers, since the smaller levels are computed from level 0 as it
  // stands now.
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  // Remembered last, so an upload cut short by an exception is not taken for a finished one.
  fTextures.Remember(Context);
}

}  // namespace framework
