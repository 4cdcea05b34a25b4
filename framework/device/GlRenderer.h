// Draws frames with OpenGL 3.3: the form's fill, then each viewport's recorded scene over it,
// multisampled, then resolved into a framebuffer of its own, which a window's context is shown
// from and a screenshot is read back from.
#pragma once

#include "device/GlApi.h"

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec4.hpp>

#include "core/Renderer.h"
#include "device/GlContext.h"
#include "device/GlErrors.h"
#include "device/GlObject.h"
#include "device/RenderTarget.h"
#include "device/SceneTextures.h"
#include "device/ShaderProgram.h"
#include "device/ViewportLayer.h"

namespace framework {

class TContext3D;

class GlRenderer : public TRenderer {
 public:
  static constexpr int kWantedSamples = 4;

  // Makes Context current for good; throws DeviceError when it offers no OpenGL 3.3 core.
  explicit GlRenderer(std::unique_ptr<GlContext> Context);
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // A size beyond the largest frame the driver holds is noted once (see Note).
  bool Draw(const TFrame& Frame) override;
  void Present() override;
  void Finish() override;
  TBitmap ReadPixels() override { return fResolved.ReadPixels(); }
  std::string Description() const override;

  int Samples() const { return fSamples; }
  const GlErrors& Errors() const { return *fErrors; }

 private:
  bool BeginFrame(int PixelWidth, int PixelHeight);
  void DrawFill(const TBrush& Fill);
  // Draws Scene in its own rectangle of the frame: its colour and its cards together laid over
  // what is there at its opacity.
  void DrawScene(const TFrame& Frame, const TFrameScene& Scene);
  void EndFrame();
  void CheckErrors(const char* Pass);
  // Copies the last frame into a framebuffer (0: the window's own) of the given pixel size,
  // scaling it to fit.
  void PresentTo(GLuint Target, TSize TargetSize);

  // Over whatever framebuffer is bound, within the GL viewport.
  void DrawCards(const TContext3D& Context);
  // All materials share one texture array, so a whole scene is one draw.
  void UploadTextures(const TContext3D& Context);

  std::unique_ptr<GlContext> fContext;
  std::unique_ptr<GlErrors> fErrors;
  // Until the first frame is shown, and after where reading the flags costs nothing worth counting.
  bool fCheckingErrors = true;
  int fSamples;
  int fLargestFrame;                      // pixels each way
  std::optional<long long> fLargestArea;  // pixels in all, once the driver has refused more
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
  SceneTextures fTextures;
  std::unique_ptr<ViewportLayer> fLayer;  // made for the first viewport that needs one
};

}  // namespace framework
