#include "core/Frame.h"

#include "core/Viewport3D.h"

namespace framework {

void RecordFrame(TForm& Form, int PixelWidth, int PixelHeight, TFrame& Frame) {
  Frame.PixelWidth = PixelWidth;
  Frame.PixelHeight = PixelHeight;
  Frame.ClientWidth = Form.ClientWidth();
  Frame.ClientHeight = Form.ClientHeight();
  Frame.Fill = Form.Fill();
  Frame.Scenes.clear();
  for (TViewport3D* viewport : Form.Viewports()) {
    viewport->Paint();
    Frame.Scenes.push_back(
        {viewport->Width(), viewport->Height(), viewport->Color(), viewport->Opacity(), &viewport->Context()});
  }
}

}  // namespace framework
