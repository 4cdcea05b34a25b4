// The frame loop: each turn it hears what happened on the surface, steps the animation clock,
// records the form into a frame and hands it to the renderer, or decides there is nothing to do
// and says how long the next turn may wait. It knows no window and no graphics API, so every
// rule of it runs in tests against null twins.
//
// A desktop program calls Run, which waits on the surface between turns; a host that drives
// the turns itself (a browser's animation frames) calls Turn with the events it gathered.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/FrameRecorder.h"
#include "core/FrameStats.h"
#include "core/Renderer.h"
#include "core/Surface.h"

namespace framework {

struct TLoopSettings {
  // Step the clock by this much per frame drawn, drawing frames as fast as they come, so that a
  // run can be reproduced; otherwise the real time between ticks of the clock's timer.
  std::optional<std::chrono::nanoseconds> FixedTick;
  // End after this many frames; none at all only builds the scene.
  std::optional<long long> FrameLimit;
  // End on a key press, a click or a move of the pointer by more than a few pixels from where
  // it first was, as a screensaver does.
  bool EndOnInput = false;
  // Finish each frame on the device and keep its time, for the run's figures.
  bool TimeFrames = false;
  // Told of each turn of Run that took longer than any before it, from its wait on the surface
  // to its frame's present: how long the run may take to answer a quit request.
  std::function<void(std::chrono::nanoseconds)> OnLongerTurn;
  // Draw at most this many frames a second, for less work: the clock still follows real time
  // (or steps by FixedTick per frame), so the motion is as fast in fewer pictures. None, or a
  // number below 1: as many as the clock's timer, or a fixed tick, allows.
  std::optional<int> MaxFramesPerSecond;
};

class TFrameLoop {
 public:
  using TClock = std::chrono::steady_clock;
  // How long a turn waits with nothing to show or nothing moving: only a quit request, which
  // arrives as a flag rather than an event, needs an answer meanwhile.
  static constexpr std::chrono::milliseconds kIdleWait{250};
  // How far the pointer may drift, in pixels, before a screensaver takes it for someone at the
  // desk: a knocked table or an optical mouse on a glossy one moves it a pixel or two.
  static constexpr int kPointerSlack = 4;
  // How much of a frame period early a frame may still be drawn under a frame-rate limit: a host
  // that turns the loop at times of its own (a browser's animation frames, 16.7 ms apart give or
  // take) comes a little early now and then, and a frame refused for that would halve the rate.
  static constexpr int kEarlyFrameShare = 4;  // a quarter

  // The form takes the surface's client size. Now is the clock the real tick reads. The loop
  // answers the renderer's OnPictureLost while it lives.
  TFrameLoop(TForm& Form, TSurface& Surface, TRenderer& Renderer, TLoopSettings Settings,
             std::function<TClock::time_point()> Now = &TClock::now);
  ~TFrameLoop();
  TFrameLoop(const TFrameLoop&) = delete;
  TFrameLoop& operator=(const TFrameLoop&) = delete;

  // Turns until the run is over, waiting on the surface between them.
  void Run();
  // One turn, with what happened since the last; false once the run is over.
  bool Turn(const TSurfaceEvents& Events);
  // How long the surface may wait for events before the next turn has something to do.
  std::chrono::milliseconds NextWait() const;

  bool Over() const { return fOver; }
  // 0 when the run ended as asked (the frames drawn, the window closed, a quit request, someone
  // at the desk); 1 when it failed, Error saying why.
  int ExitCode() const { return fError.empty() ? 0 : 1; }
  const std::string& Error() const { return fError; }
  long long FrameCount() const { return fFrameCount; }
  TFrameStats& Stats() { return fStats; }
  // With TimeFrames: the frames shown a second, counted from the first to the last, so that the
  // start-up (a driver compiles its shaders while the first frame is drawn) is not taken for the
  // pace; with one frame, the one frame over the time since the loop began.
  double FramesPerSecond() const;

 private:
  void Fail(const std::string& Why);
  // False when the events end the run.
  bool Hear(const TSurfaceEvents& Events);
  bool IsUserAtTheDesk(const TUserInput& Input);
  void FollowClientSize();
  // Steps the clock as the settings say; false when no frame can be drawn this turn.
  bool Tick(TSize PixelSize);
  void Draw(TSize PixelSize);
  // The last frame recorded, drawn and shown again as it was, where the renderer lost it.
  void DrawAgain();
  // Under a frame-rate limit, whether a frame may be shown at Now, and when the next may be once
  // one is.
  bool FrameDue(TClock::time_point Now) const;
  void FrameShown(TClock::time_point Now);

  TForm& fForm;
  TSurface& fSurface;
  TRenderer& fRenderer;
  TLoopSettings fSettings;
  std::function<TClock::time_point()> fNow;
  TClock::duration fInterval;
  TClock::time_point fStart;
  TClock::time_point fLastTick;
  // With a frame-rate limit: the time between frames, and when the next is due.
  std::optional<TClock::duration> fFramePeriod;
  TClock::time_point fNextFrame;
  // What the surface shows has been lost since the last frame, or never was.
  bool fExposed = true;
  bool fDrawable = true;
  TSize fDrawnSize;
  std::optional<TUserInput> fPointerStart;
  TFrameRecorder fRecorder;
  TFrameStats fStats;
  TClock::time_point fFirstShown;
  TClock::time_point fLastShown;
  long long fFrameCount = 0;
  TClock::duration fLongestTurn{};
  bool fOver = false;
  std::string fError;
};

}  // namespace framework
