/*
 * Draws a viewport's scene into a multisampled image, resolves it and blends the result over the
 * frame with one textured triangle. Begin must come before Composite, which reads what was drawn
 * since.
 */
#include "device/gl/GlLayer.h"

#include "device/gl/GlShaders.h"

namespace framework {

GlLayer::GlLayer() {
  fProgram = std::make_unique<GlShaderProgram>("composite", shaders::kFullTargetVertex, shaders::kCompositeFragment);
  fOpacityUniform = fProgram->Uniform("uOpacity");
  fProgram->Use();
  glUniform1i(fProgram->Uniform("uImage"), 0);
  fEmptyVertexArray = GlVertexArray("composite vertex array");
}

void GlLayer::Begin(int Width, int Height, int Samples, const glm::vec4& Colour) {
  fMultisampled.Resize(Width, Height, Samples);
  fResolved.Resize(Width, Height, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, fMultisampled.Framebuffer());
  glClearColor(Colour.r, Colour.g, Colour.b, Colour.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlLayer::Composite(GLuint Framebuffer, const TPixelRect& Rect, float Opacity) {
  const int right = Rect.X + Rect.Width;
  const int top = Rect.Y + Rect.Height;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fMultisampled.Framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fResolved.Framebuffer());
  // A multisampled source cannot be scaled or moved while it is resolved, so both rectangles are
  // the same.
  glBlitFramebuffer(Rect.X, Rect.Y, right, top, Rect.X, Rect.Y, right, top, GL_COLOR_BUFFER_BIT, GL_NEAREST);

  glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
  glViewport(Rect.X, Rect.Y, Rect.Width, Rect.Height);
  fProgram->Use();
  glUniform1f(fOpacityUniform, Opacity);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fResolved.Texture());
  glEnable(GL_BLEND);
  // Colours are premultiplied, so the source is added whole: at alpha 0.25, 0.75 of the frame
  // stays.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The core profile draws nothing without a bound vertex array, even one that feeds no
  // attributes.
  glBindVertexArray(fEmptyVertexArray.Name());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace framework
