// Paints a form with OpenGL 3.3: its fill, then each viewport's recorded 3D frame over it,
// multisampled, then resolved into the framebuffer the caller presents or reads back.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "core/Form.h"
#include "device/GlErrors.h"
#include "device/GlObject.h"
#include "device/RenderTarget.h"
#include "device/ShaderProgram.h"
#include "device/ViewportLayer.h"

namespace framework {

class TContext3D;
class TMaterialSource;
class TViewport3D;

class Renderer {
 public:
  static constexpr int kWantedSamples = 4;

  // Needs a current OpenGL 3.3 core context; throws DeviceError otherwise.
  Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Paints a frame at the drawable's pixel size; false when there is no area to paint. A size
  // beyond the largest frame the driver holds is drawn as large as it can be, keeping its shape,
  // and said once on standard error; presenting scales it up.
  bool Paint(TForm& Form, int PixelWidth, int PixelHeight);

  // The steps of Paint, for drawing frames recorded earlier.
  bool BeginFrame(int PixelWidth, int PixelHeight);
  void DrawFill(const TBrush& Fill);
  // Draws Context, recorded by Viewport, in the viewport's own rectangle of the form: its colour
  // and its cards together laid over what is there at the viewport's opacity.
  void DrawScene(const TForm& Form, const TViewport3D& Viewport, const TContext3D& Context);
  void EndFrame();

  // Copies the last frame into a framebuffer (0: the window's own) of the given pixel size,
  // scaling it to fit.
  void PresentTo(GLuint Target, int TargetWidth, int TargetHeight);
  // The last frame, top row first, in straight colour.
  TBitmap ReadPixels() const { return fResolved.ReadPixels(); }
  // Waits until the GPU has finished every frame asked for.
  void Finish() const { glFinish(); }

  int Samples() const { return fSamples; }
  const GlErrors& Errors() const { return *fErrors; }

 private:
  // Over whatever framebuffer is bound, within the GL viewport.
  void DrawCards(const TContext3D& Context);
  void UploadTextures(const TContext3D& Context);

  std::unique_ptr<GlErrors> fErrors;
  int fSamples;
  int fLargestFrame;  // pixels each way
  bool fSaidScaled = false;
  RenderTarget fMultisampled{"multisampled frame"};
  RenderTarget fResolved{"resolved frame"};
  std::unique_ptr<ShaderProgram> fGradientProgram;
  std::unique_ptr<ShaderProgram> fSceneProgram;
  static constexpr int kGradientPointsUnit = 1;
  struct {
    GLint TargetSize, Start, Stop;
  } fGradientUniforms{};
  GlTexture fGradientPoints;
  // What fGradientPoints holds: a form's fill seldom changes, so frames upload it only then.
  std::vector<glm::vec4> fUploadedGradient;
  GLint fViewProjectionUniform = -1;
  GlVertexArray fEmptyVertexArray;
  GlVertexArray fSceneVertexArray;
  GlBuffer fVertexBuffer;
  GlBuffer fIndexBuffer;
  GlTexture fTextureArray;
  struct TUploaded {
    const TMaterialSource* Material;
    std::uint64_t Version;
  };
  std::vector<TUploaded> fUploaded;
  std::unique_ptr<ViewportLayer> fLayer;  // made for the first viewport that needs one
};

}  // namespace framework
