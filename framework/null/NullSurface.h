// A surface with nothing behind it, for running the frame loop where there is no display: a test
// says what it shows and what happens on it, and sees how long the loop was willing to wait.
#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <vector>

#include "core/Surface.h"

namespace framework {

class NullSurface : public TSurface {
 public:
  explicit NullSurface(TSize Size = {640, 480}) : Client(Size), Pixels(Size) {}

  TSurfaceEvents Pump(std::chrono::milliseconds Timeout) override {
    Waits.push_back(Timeout);
    TSurfaceEvents events = OnPump ? OnPump() : TSurfaceEvents{};
    if (!GoneReason.empty()) throw std::runtime_error(GoneReason);
    return events;
  }
  bool Shown() const override { return IsShown; }
  TSize ClientSize() const override { return Client; }
  TSize PixelSize() const override { return Pixels; }
  bool FullScreen() const override { return IsFullScreen; }
  void SetFullScreen(bool Value) override { IsFullScreen = Value; }

  // What the next Pump reports; nothing when unset. It may set GoneReason.
  std::function<TSurfaceEvents()> OnPump;
  // Once set, Pump throws it: the surface has gone.
  std::string GoneReason;
  bool IsShown = true;
  bool IsFullScreen = false;
  TSize Client;
  TSize Pixels;
  // Every timeout Pump was given, in order.
  std::vector<std::chrono::milliseconds> Waits;
};

}  // namespace framework
