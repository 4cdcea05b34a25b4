// The order in which every renderer draws a frame's plan, written once; each API's renderer
// supplies the steps, each a translation of one part of the plan into its API.
#pragma once

#include "core/Renderer.h"

namespace framework {

class PlanRenderer : public TRenderer {
 public:
  bool Draw(const TFrame& Frame) final;

 protected:
  // Makes the frame's targets Pixels large, unless they are, and draws into them from now on.
  virtual void BeginFrame(TSize Pixels) = 0;
  virtual void DrawFill(const TFrameFill& Fill) = 0;
  // Draws into a layer of the frame's size, cleared to the scene's colour, from now on.
  virtual void BeginLayer(const TFrameScene& Scene) = 0;
  // Draws the scene's cards within its area, over whatever is being drawn into.
  virtual void DrawCards(const TFrameScene& Scene) = 0;
  // Lays the layer over the frame within the scene's visible rectangle at its opacity, and
  // draws into the frame again.
  virtual void EndLayer(const TFrameScene& Scene) = 0;
  // Resolves the multisampled frame into the one that is shown and read back.
  virtual void EndFrame() = 0;
};

}  // namespace framework
