// The page's renderer: a GlRenderer on the canvas's WebGL 2 context, through the losses of that
// context. A browser takes a context away when its graphics device resets or when a page holds
// more contexts than it allows, and may give it back later with everything made on it gone; the
// meadow is then drawn by a GlRenderer made anew, as if the page had just opened, and the frame
// loop, told through OnPictureLost, draws its last frame on it again.
#pragma once

#include <memory>
#include <string>

#include "core/Renderer.h"
#include "device/gl/GlRenderer.h"

namespace framework {

class CanvasRenderer : public TRenderer {
 public:
  // How long a context may stay lost before the page says it will not come back: in the
  // browser's animation frames, which a hidden page has none of and a slow machine has fewer of
  // (some 5 seconds at 60 Hz).
  static constexpr int kFramesToComeBack = 300;

  // Selector names the canvas as html5.h does. Throws DeviceError where the browser offers no
  // WebGL 2 there.
  explicit CanvasRenderer(std::string Selector);
  ~CanvasRenderer() override;
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  // While the context is lost, Asked: the size the frame would be drawn at is unknown until then.
  TSize FrameSize(TSize Asked) override;
  // Nothing is drawn while the context is lost: false, as for a frame with no area.
  bool Draw(const TFrame& Frame) override;
  void Present() override;
  void Finish() override;
  TBitmap ReadPixels() override;
  // As it was when the context was last had: a lost one names nothing.
  std::string Description() const override { return fDescription; }

  // The browser's events on the canvas's context.
  void Lose();
  void Restore();
  // Once per animation frame while the context is lost; false once there is no more to wait for.
  bool WaitForContext();

 private:
  void Build();

  std::string fSelector;
  std::unique_ptr<GlRenderer> fRenderer;  // none while the context is lost
  std::string fDescription;
  bool fGaveUp = false;
  bool fWaiting = false;
  int fFramesLost = 0;
};

}  // namespace framework
