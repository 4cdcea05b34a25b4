#include "core/AnimationClock.h"

#include <algorithm>

#include "core/Animation.h"

namespace framework {

int TAnimationClock::IntervalMs(int FrameRate) {
  const int rate = std::clamp(FrameRate, 5, 100);
  return 1000 / rate / 10 * 10;
}

TAnimationClock::~TAnimationClock() {
  while (!fAnimations.empty()) fAnimations.back()->Stop();
}

void TAnimationClock::Add(TAnimation* Animation) {
  if (std::find(fAnimations.begin(), fAnimations.end(), Animation) == fAnimations.end())
    fAnimations.push_back(Animation);
}

void TAnimationClock::Remove(TAnimation* Animation) { std::erase(fAnimations, Animation); }

void TAnimationClock::Tick(std::chrono::nanoseconds Elapsed) {
  if (fPaused || Elapsed <= Elapsed.zero()) return;
  // Saturates: a fixed tick of hours over a long run would otherwise wrap round to a negative time.
  fTime = Elapsed < fTime.max() - fTime ? fTime + Elapsed : fTime.max();
  // An animation may stop, and leave the clock, during its own tick.
  for (std::size_t i = 0; i < fAnimations.size();) {
    TAnimation* animation = fAnimations[i];
    animation->ProcessTick(Elapsed);
    if (i < fAnimations.size() && fAnimations[i] == animation) ++i;
  }
}

}  // namespace framework
