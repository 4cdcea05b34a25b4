// Draws frames' plans with OpenGL 3.3 (and WebGL 2): the fill, then each scene over it,
// multisampled, then resolved into a framebuffer of its own, which a window's context is shown
// from and a screenshot is read back from.
#pragma once

#include "device/gl/GlApi.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "device/PlanRenderer.h"
#include "device/gl/GlContext.h"
#include "device/gl/GlErrors.h"
#include "device/gl/GlLayer.h"
#include "device/gl/GlObject.h"
#include "device/gl/GlShaderProgram.h"
#include "device/gl/GlTarget.h"

namespace framework {

class GlRenderer : public PlanRenderer {
 public:
  static constexpr int kWantedSamples = 4;

  // Makes Context current for good; throws DeviceError when it offers no OpenGL 3.3 core.
  explicit GlRenderer(std::unique_ptr<GlContext> Context);
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  TSize FrameSize(TSize Asked) override;
  void Present() override;
  void Finish() override;
  TBitmap ReadPixels() override { return fResolved.ReadPixels(); }
  std::string Description() const override;

  int Samples() const { return fSamples; }
  const GlErrors& Errors() const { return *fErrors; }

 private:
  void BeginFrame(TSize Pixels) override;
  void DrawFill(const TFrameFill& Fill) override;
  void BeginLayer(const TFrameScene& Scene) override;
  void DrawCards(const TFrameScene& Scene) override;
  void EndLayer(const TFrameScene& Scene) override;
  void EndFrame() override;
  void CheckErrors(const char* Pass);
  // All materials share one texture array, so a whole scene is one draw.
  void UploadTextures(const TFrameTextures& Textures);
  // Rect of the frame as OpenGL counts it, from the bottom left.
  TPixelRect FromBottom(const TPixelRect& Rect) const;
  // Copies the last frame into a framebuffer (0: the window's own) of the given pixel size,
  // scaling it to fit.
  void PresentTo(GLuint Target, TSize TargetSize);

  std::unique_ptr<GlContext> fContext;
  std::unique_ptr<GlErrors> fErrors;
  // Until the first frame is shown, and after where reading the flags costs nothing worth counting.
  bool fCheckingErrors = true;
  int fSamples;
  int fLargestFrame;                      // pixels each way
  std::optional<long long> fLargestArea;  // pixels in all, once the driver has refused more
  bool fSaidScaled = false;
  GlTarget fMultisampled{"multisampled frame"};
  GlTarget fResolved{"resolved frame"};
  std::unique_ptr<GlShaderProgram> fGradientProgram;
  std::unique_ptr<GlShaderProgram> fSceneProgram;
  static constexpr int kGradientColoursUnit = 1;
  struct {
    GLint TargetSize, Start, Stop;
  } fGradientUniforms{};
  GlTexture fGradientColours;
  std::uint64_t fGradientVersion = 0;  // of the colours fGradientColours holds
  GLint fViewProjectionUniform = -1;
  GlVertexArray fEmptyVertexArray;
  GlVertexArray fSceneVertexArray;
  GlBuffer fVertexBuffer;
  GlBuffer fIndexBuffer;
  GlTexture fTextureArray;
  std::uint64_t fTexturesVersion = 0;  // of the layers fTextureArray holds
  std::unique_ptr<GlLayer> fLayer;     // made for the first viewport that needs one
};

}  // namespace framework
