#include "core/FrameLoop.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace framework {

TFrameLoop::TFrameLoop(TForm& Form, TSurface& Surface, TRenderer& Renderer, TLoopSettings Settings,
                       std::function<TClock::time_point()> Now)
    : fForm(Form),
      fSurface(Surface),
      fRenderer(Renderer),
      fSettings(std::move(Settings)),
      fNow(std::move(Now)),
      fInterval(std::chrono::milliseconds(TAnimationClock::IntervalMs())),
      fStart(fNow()),
      fLastTick(fStart),
      fNextFrame(fStart) {
  if (fSettings.MaxFramesPerSecond && *fSettings.MaxFramesPerSecond > 0)
    fFramePeriod =
        std::chrono::duration_cast<TClock::duration>(std::chrono::seconds(1)) / *fSettings.MaxFramesPerSecond;
  FollowClientSize();
  fOver = fSettings.FrameLimit && *fSettings.FrameLimit <= 0;
  fRenderer.OnPictureLost = [this] { DrawAgain(); };
}

TFrameLoop::~TFrameLoop() { fRenderer.OnPictureLost = nullptr; }

// A driver may finish a frame's work only while the next turn waits on the surface, so a turn's
// whole time, its wait included, is what a frame costs; a wait with nothing to do is short.
void TFrameLoop::Run() {
  while (!fOver) {
    const auto turnStart = fNow();
    TSurfaceEvents events;
    try {
      events = fSurface.Pump(NextWait());
    } catch (const std::exception& error) {
      Fail(error.what());
      return;
    }
    Turn(events);
    if (const auto took = fNow() - turnStart; took > fLongestTurn) {
      fLongestTurn = took;
      if (fSettings.OnLongerTurn) fSettings.OnLongerTurn(took);
    }
  }
}

// With a fixed tick nothing waits while there is somewhere to draw: every frame drawn is one
// tick on from the last, and a frame that cannot be drawn takes none. A frame-rate limit makes
// the wait last until the next frame is due, so that a limited run sleeps between its frames.
std::chrono::milliseconds TFrameLoop::NextWait() const {
  if (!fSurface.Shown() || (fForm.AnimationClock().Paused() && !fExposed)) return kIdleWait;
  if (fSettings.FixedTick && !fDrawable) return std::chrono::ceil<std::chrono::milliseconds>(fInterval);
  const auto now = fNow();
  auto next = fSettings.FixedTick ? now : fLastTick + fInterval;
  if (fFramePeriod) next = std::max(next, fNextFrame);
  return std::max(std::chrono::ceil<std::chrono::milliseconds>(next - now), std::chrono::milliseconds(0));
}

// Whatever asked for a repaint since the last frame is drawn once. A run asked to end still
// ends as one that ran its course, with its screenshot and figures.
bool TFrameLoop::Turn(const TSurfaceEvents& Events) {
  if (fOver) return false;
  try {
    if (!Hear(Events)) {
      fOver = true;
      return false;
    }
    if (!fSurface.Shown()) return true;
    const TSize size = fSurface.PixelSize();
    if (!Tick(size)) return true;
    if (fForm.AnimationClock().Paused()) {
      // A still picture shown again is the last frame: drawing it anew would move the wind on.
      if (fExposed && fDrawnSize == size) {
        fRenderer.Present();
        FrameShown(fNow());
        fExposed = false;
      }
      if (!fExposed) return true;
    } else if (!fSettings.FixedTick && !fExposed && !fForm.NeedsRepaint()) {
      return true;
    }
    Draw(size);
  } catch (const std::exception& error) {
    Fail(error.what());
  }
  return !fOver;
}

bool TFrameLoop::Hear(const TSurfaceEvents& Events) {
  if (Events.CloseRequested || Events.QuitRequested) return false;
  // A resize heard now was asked for before any key of this turn: a key's own request reaches
  // the surface only after the keys are heard.
  if (Events.Resized) {
    // The window manager may have left full screen itself.
    fForm.SetFullScreen(fSurface.FullScreen());
    FollowClientSize();
  }
  for (const TUserInput& input : Events.Inputs) {
    if (fSettings.EndOnInput && IsUserAtTheDesk(input)) return false;
    if (input.Kind == TUserInput::TKind::Key && input.Key != 0) fForm.KeyDown(input.Key, input.Shift);
  }
  if (Events.Exposed || Events.Resized) fExposed = true;
  if (fSurface.FullScreen() != fForm.FullScreen()) fSurface.SetFullScreen(fForm.FullScreen());
  return true;
}

// The first move heard of reports the pointer where it already was, when the window appeared
// under it or the system moved nothing at all: moves count from there.
bool TFrameLoop::IsUserAtTheDesk(const TUserInput& Input) {
  if (Input.Kind != TUserInput::TKind::PointerMove) return true;
  if (!fPointerStart) {
    fPointerStart = Input;
    return false;
  }
  const int dx = Input.X - fPointerStart->X;
  const int dy = Input.Y - fPointerStart->Y;
  return dx * dx + dy * dy > kPointerSlack * kPointerSlack;
}

void TFrameLoop::FollowClientSize() {
  const TSize client = fSurface.ClientSize();
  if (client.Width != fForm.ClientWidth()) fForm.SetClientWidth(client.Width);
  if (client.Height != fForm.ClientHeight()) fForm.SetClientHeight(client.Height);
}

// Each tick hands the animations the time since the previous one; the clock goes on while
// nothing is drawn, so the scene is where the clock says when the surface comes back.
bool TFrameLoop::Tick(TSize PixelSize) {
  fDrawable = PixelSize.Width > 0 && PixelSize.Height > 0;
  const auto now = fNow();
  if (fSettings.FixedTick) {
    if (!fDrawable || !FrameDue(now)) return false;
    if (fFrameCount > 0) fForm.AnimationClock().Tick(*fSettings.FixedTick);
  } else if (!FrameDue(now)) {
    return false;
  } else if (now >= fLastTick + fInterval) {
    fForm.AnimationClock().Tick(now - fLastTick);
    fLastTick = now;
  }
  return true;
}

void TFrameLoop::Draw(TSize PixelSize) {
  const auto frameStart = fNow();
  if (!fRenderer.Draw(fRecorder.Record(fForm, fRenderer.FrameSize(PixelSize)))) return;
  fRenderer.Present();
  FrameShown(frameStart);
  if (fSettings.TimeFrames) {
    fRenderer.Finish();
    const auto shown = fNow();
    fStats.Add(std::chrono::duration<double, std::milli>(shown - frameStart).count());
    if (fFrameCount == 0) fFirstShown = shown;
    fLastShown = shown;
  }
  fExposed = false;
  fDrawnSize = PixelSize;
  ++fFrameCount;
  if (fSettings.FrameLimit && fFrameCount >= *fSettings.FrameLimit) fOver = true;
}

// The plan holds until the next recording, which only this loop makes.
void TFrameLoop::DrawAgain() {
  const TFrame* last = fRecorder.Last();
  if (last && fRenderer.Draw(*last)) fRenderer.Present();
}

double TFrameLoop::FramesPerSecond() const {
  if (fFrameCount < 2) return static_cast<double>(fFrameCount) / std::chrono::duration<double>(fNow() - fStart).count();
  return static_cast<double>(fFrameCount - 1) / std::chrono::duration<double>(fLastShown - fFirstShown).count();
}

bool TFrameLoop::FrameDue(TClock::time_point Now) const {
  return !fFramePeriod || Now >= fNextFrame - *fFramePeriod / kEarlyFrameShare;
}

// Frames are due a period apart from the first, so that waking a little late now and then does
// not slow the rate; a frame more than a period late sets the pace anew rather than being
// caught up with a burst.
void TFrameLoop::FrameShown(TClock::time_point Now) {
  if (!fFramePeriod) return;
  fNextFrame += *fFramePeriod;
  if (fNextFrame <= Now) fNextFrame = Now + *fFramePeriod;
}

void TFrameLoop::Fail(const std::string& Why) {
  fError = Why.empty() ? "the run failed" : Why;
  fOver = true;
}

}  // namespace framework
