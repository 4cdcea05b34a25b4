// The web page's canvas: the meadow fills it at the device's pixel density and follows its size
// on the page, the browser's full screen, the tab's being shown and the canvas's WebGL context:
// one the browser took away shows nothing until it is given back. The page's animation frames
// drive the turns, so nothing here waits: each turn takes what the page heard since the last.
#pragma once

#include <string>

#include "core/Surface.h"

namespace framework {

class CanvasSurface : public TSurface {
 public:
  // Selector names the canvas as html5.h does ("#canvas"). Hears the page's events until it goes.
  explicit CanvasSurface(std::string Selector);
  ~CanvasSurface() override;
  CanvasSurface(const CanvasSurface&) = delete;
  CanvasSurface& operator=(const CanvasSurface&) = delete;

  // Timeout is the browser's to keep, which calls again at its next animation frame.
  TSurfaceEvents Pump(std::chrono::milliseconds Timeout) override;
  bool Shown() const override { return fShown && !fContextLost; }
  TSize ClientSize() const override { return fClient; }
  TSize PixelSize() const override { return fPixels; }
  // What was last asked for and taken, until the browser says where it is: a request that is
  // still on its way is not asked for twice.
  bool FullScreen() const override { return fFullScreen; }
  void SetFullScreen(bool Value) override;

  // Heard from the page's events; the page's own listeners call these.
  void HearKey(TUserInput Key) { fHeard.Inputs.push_back(Key); }
  void HearFullScreen(bool Value);
  void HearShown(bool Value);
  void ToggleFullScreen();

 private:
  // Gives the canvas the pixels of its size on the page; true when either changed.
  bool FollowSize();
  void FollowContext();

  std::string fSelector;
  TSize fClient;
  TSize fPixels;
  bool fShown = true;
  bool fContextLost = false;
  bool fFullScreen = false;
  TSurfaceEvents fHeard;
};

}  // namespace framework
