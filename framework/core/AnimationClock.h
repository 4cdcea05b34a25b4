// The one clock that drives every running animation of a form, from the main thread.
#pragma once

#include <chrono>
#include <vector>

namespace framework {

class TAnimation;

class TAnimationClock {
 public:
  static constexpr int kDefaultFrameRate = 60;

  // The timer interval for a frame rate: trunc(1000 / rate / 10) × 10 ms, the rate held within
  // 5 … 100; 10 ms at the default rate.
  static int IntervalMs(int FrameRate = kDefaultFrameRate);

  TAnimationClock() = default;
  // Stops the animations still on it: a form's parent tree releases the children it does not
  // own after its clock has gone, and an animation may have left the form's tree altogether.
  ~TAnimationClock();
  TAnimationClock(const TAnimationClock&) = delete;
  TAnimationClock& operator=(const TAnimationClock&) = delete;

  void Add(TAnimation* Animation);
  void Remove(TAnimation* Animation);

  // Hands the real time elapsed since the previous tick to every running animation; a
  // non-positive time does nothing. Time is counted in whole nanoseconds, so that ticks add up
  // exactly and an animation turns at its ends on the very tick it should, however long it runs.
  void Tick(std::chrono::nanoseconds Elapsed);
  // A paused clock hands out no time, so every animation holds where it is.
  bool Paused() const { return fPaused; }
  void SetPaused(bool Value) { fPaused = Value; }

  // Time handed out since the clock was made, held at the largest count of nanoseconds there is
  // (some 292 years) once it gets there.
  std::chrono::nanoseconds Time() const { return fTime; }

 private:
  std::vector<TAnimation*> fAnimations;
  std::chrono::nanoseconds fTime{0};
  bool fPaused = false;
};

}  // namespace framework
