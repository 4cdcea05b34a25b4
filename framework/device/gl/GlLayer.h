// A viewport's own image, for a viewport that cannot be drawn straight over its form: one with a
// colour, which must blend over the form's fill rather than replace it, or one that is partly
// see-through as a whole, whose colour must not show through its cards. Its scene is drawn into
// the layer, which is then laid over the frame at the viewport's opacity.
#pragma once

#include "device/gl/GlApi.h"

#include <memory>

#include <glm/vec4.hpp>

#include "core/Frame.h"
#include "device/gl/GlObject.h"
#include "device/gl/GlShaderProgram.h"
#include "device/gl/GlTarget.h"

namespace framework {

class GlLayer {
 public:
  // Needs a current OpenGL 3.3 core context.
  GlLayer();
  GlLayer(const GlLayer&) = delete;
  GlLayer& operator=(const GlLayer&) = delete;

  // Makes the layer the frame's size, binds it for drawing and clears it to Colour
  // (premultiplied). The layer shares the frame's pixel coordinates.
  void Begin(int Width, int Height, int Samples, const glm::vec4& Colour);
  // Lays the layer's pixels within Rect (counted as OpenGL does, from the bottom left) over the
  // frame in Framebuffer, at Opacity, and leaves that framebuffer bound.
  void Composite(GLuint Framebuffer, const TPixelRect& Rect, float Opacity);

 private:
  GlTarget fMultisampled{"multisampled layer"};
  GlTarget fResolved{"resolved layer"};
  std::unique_ptr<GlShaderProgram> fProgram;
  GLint fOpacityUniform = -1;
  GlVertexArray fEmptyVertexArray;
};

}  // namespace framework
