#include "core/FrameRecorder.h"

#include <algorithm>
#include <cmath>

#include "core/Premultiplied.h"
#include "core/Viewport3D.h"

namespace framework {

namespace {

// A viewport's rectangle in the frame's pixels: logical units become pixels as the client area
// becomes the frame. Its edges are rounded, not its size, so that viewports side by side meet
// without a gap or an overlap.
TPixelRect PixelArea(TPointF Position, float Width, float Height, TSize Client, TSize Pixels) {
  auto edge = [](float units, int pixels, int client) {
    return static_cast<int>(std::lround(units * static_cast<float>(pixels) / static_cast<float>(client)));
  };
  const int left = edge(Position.X, Pixels.Width, Client.Width);
  const int top = edge(Position.Y, Pixels.Height, Client.Height);
  return {left, top, edge(Position.X + Width, Pixels.Width, Client.Width) - left,
          edge(Position.Y + Height, Pixels.Height, Client.Height) - top};
}

TPixelRect WithinFrame(const TPixelRect& Area, TSize Pixels) {
  const int left = std::max(Area.X, 0);
  const int top = std::max(Area.Y, 0);
  const int right = std::min(Area.X + Area.Width, Pixels.Width);
  const int bottom = std::min(Area.Y + Area.Height, Pixels.Height);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

}  // namespace

const TFrame& TFrameRecorder::Record(TForm& Form, TSize Pixels) {
  fFrame.PixelWidth = Pixels.Width;
  fFrame.PixelHeight = Pixels.Height;
  fFrame.Fill = fFill.Record(Form.Fill());
  fFrame.Scenes.clear();
  const TSize client{Form.ClientWidth(), Form.ClientHeight()};
  const bool hasArea = client.Width > 0 && client.Height > 0;
  // How large a card comes out on the frame bounds the texture levels it can be sampled at.
  const glm::vec2 pixelsPerUnit = hasArea
                                      ? glm::vec2(static_cast<float>(Pixels.Width) / static_cast<float>(client.Width),
                                                  static_cast<float>(Pixels.Height) / static_cast<float>(client.Height))
                                      : glm::vec2(1);
  for (TViewport3D* viewport : Form.Viewports()) {
    viewport->Paint(pixelsPerUnit);
    if (!hasArea) continue;
    const TPointF position = viewport->Align() == TAlignLayout::Client ? TPointF{} : viewport->Position();
    const TPixelRect area = PixelArea(position, viewport->Width(), viewport->Height(), client, Pixels);
    const TPixelRect visible = WithinFrame(area, Pixels);
    const float opacity = std::clamp(viewport->Opacity(), 0.0f, 1.0f);
    if (visible.Width <= 0 || opacity == 0) continue;

    const TContext3D& scene = viewport->Context();
    const glm::vec4 colour = Premultiplied(viewport->Color());
    const bool layered = colour.a > 0 || opacity < 1;
    fFrame.Scenes.push_back({area, visible, layered, layered ? colour : glm::vec4(0), layered ? opacity : 1,
                             scene.View(), scene.Projection(), scene.Vertices(), scene.Indices(),
                             fTextures.Layers(scene)});
  }
  fTextures.ForgetUnused();
  fRecorded = true;
  return fFrame;
}

}  // namespace framework
