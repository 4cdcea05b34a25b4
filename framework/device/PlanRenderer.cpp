/*
 * Draws the fill, then the scenes in list order, later ones over earlier.
 */
#include "device/PlanRenderer.h"

namespace framework {

bool PlanRenderer::Draw(const TFrame& Frame) {
  if (Frame.PixelWidth <= 0 || Frame.PixelHeight <= 0) return false;
  BeginFrame({Frame.PixelWidth, Frame.PixelHeight});
  DrawFill(Frame.Fill);
  for (const TFrameScene& scene : Frame.Scenes) {
    if (scene.Layered) BeginLayer(scene);
    // Without cards, a layered scene still lays its cleared colour over the frame.
    if (!scene.Indices.empty()) DrawCards(scene);
    if (scene.Layered) EndLayer(scene);
  }
  EndFrame();
  return true;
}

}  // namespace framework
