// One frame of a form as it crosses from the scene to a renderer: everything a device needs to
// draw the picture, and nothing of any graphics API.
#pragma once

#include <optional>
#include <vector>

#include "core/Form.h"
#include "core/Surface.h"

namespace framework {

class TContext3D;

// One viewport's recorded scene and how it lies on the form: at the form's top left, its size
// in the form's logical units.
struct TFrameScene {
  float Width = 0;
  float Height = 0;
  // Cleared to before the scene is drawn, premultiplied when drawn; claNull lets the fill show.
  TAlphaColor Color = claNull;
  // Of the viewport's image, its colour and its scene together, over the form: 0 … 1.
  float Opacity = 1;
  const TContext3D* Scene = nullptr;
};

struct TFrame {
  // The drawable, in pixels: what the logical client area becomes on the surface.
  int PixelWidth = 0;
  int PixelHeight = 0;
  int ClientWidth = 0;
  int ClientHeight = 0;
  TBrush Fill;
  // In the form's order, each drawn over what came before.
  std::vector<TFrameScene> Scenes;
};

// The size a device draws a frame of Asked pixels at: Asked itself, or scaled down, keeping its
// shape, to at most LargestSide pixels each way and LargestArea pixels in all; each side at
// least 1.
TSize FittedFrame(TSize Asked, int LargestSide, std::optional<long long> LargestArea);

// Paints Form's viewports into their scenes and describes them in Frame, whose storage a loop
// reuses from frame to frame. Painting is what moves each card's wind on by one step, so a form
// is recorded once per frame drawn.
void RecordFrame(TForm& Form, int PixelWidth, int PixelHeight, TFrame& Frame);

}  // namespace framework
