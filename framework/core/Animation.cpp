/*
 * Runs eased values over time. Start evaluates once at time zero and joins a form's clock, whose
 * ticks then advance the time, evaluate again and stop the animation when it finishes. The float
 * animation first resolves its dotted path to a setter, and each step writes through it. The clock
 * pointer is set only while the animation is registered there, so Stop may be called repeatedly.
 */
#include "core/Animation.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "core/AnimationClock.h"
#include "core/Form.h"

namespace framework {

double Ease(TInterpolationType Interpolation, double Progress) {
  switch (Interpolation) {
    case TInterpolationType::Quadratic:
      return Progress * Progress;
    case TInterpolationType::Sinusoidal:
      return 1 - std::cos(Progress * std::numbers::pi / 2);
    case TInterpolationType::Linear:
      break;
  }
  return Progress;
}

// The clock holds a bare pointer to the animation, so it has to be taken off before it goes.
TAnimation::~TAnimation() { Stop(); }

// The form the animation sits on, or failing that the form that owns it.
TAnimationClock* TAnimation::Clock() {
  for (TTreeComponent* p = this; p; p = p->Parent())
    if (auto* form = dynamic_cast<TForm*>(p)) return &form->AnimationClock();
  for (TComponent* p = Owner(); p; p = p->Owner())
    if (auto* form = dynamic_cast<TForm*>(p)) return &form->AnimationClock();
  return nullptr;
}

void TAnimation::SetDuration(double Value) {
  fDuration = std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(Value));
}

void TAnimation::Loaded() {
  TTreeComponent::Loaded();
  if (fEnabled) Start();
}

void TAnimation::Start() {
  Stop();  // leaves the clock it ran on, which need not be the one it finds now
  fTime = fTime.zero();
  fForward = true;
  fRunning = true;
  Step();
  if (!fRunning) return;  // stopped by its own OnProcess
  fClock = Clock();
  if (fClock) fClock->Add(this);
}

void TAnimation::Stop() {
  fRunning = false;
  if (fClock) fClock->Remove(this);
  fClock = nullptr;
}

void TAnimation::ProcessTick(std::chrono::nanoseconds Elapsed) {
  if (!fRunning || Elapsed <= Elapsed.zero()) return;
  bool finished = false;
  if (fForward) {
    // Compared before adding, so that no elapsed time, however long, overflows the sum.
    if (Elapsed >= fDuration - fTime) {
      // At 195 of 200 ms, a 10 ms tick lands on 200 and drops the other 5. A loop without reversal
      // goes straight on to zero, so the step below evaluates the start value, not the end.
      fTime = fDuration;
      if (!fLoop)
        finished = true;
      else if (fAutoReverse)
        fForward = false;
      else
        fTime = fTime.zero();
    } else {
      fTime += Elapsed;
    }
  } else {
    fTime -= Elapsed;
    if (fTime <= fTime.zero()) {
      fTime = fTime.zero();
      if (fLoop && fAutoReverse)
        fForward = true;
      else
        finished = true;
    }
  }
  // Evaluated before stopping, so that the final value is written too.
  Step();
  if (finished) Stop();
}

double TAnimation::NormalizedValue() const {
  // A zero duration counts as complete, which avoids dividing by zero.
  return Ease(fInterpolation, fDuration > fDuration.zero() ? std::chrono::duration<double>(fTime) / fDuration : 1.0);
}

void TAnimation::Step() {
  ProcessAnimation();
  if (OnProcess) OnProcess(this);
}

void TFloatAnimation::Start() {
  TPersistent* target = Parent();
  std::string_view path = fPropertyName;
  std::optional<TPropertyInfo> property;
  // For "Position.Z" the first pass finds Position, moves on to its object and leaves "Z" for the
  // second.
  while (target) {
    const std::size_t dot = path.find('.');
    property = target->FindProperty(path.substr(0, dot));
    if (!property || dot == std::string_view::npos) break;
    target = property->Kind == TPropertyInfo::TKind::Object ? property->Object : nullptr;
    // Cleared so that, when the path cannot be followed further, the part just passed is not taken
    // for the property to animate.
    property.reset();
    path.remove_prefix(dot + 1);
  }
  if (!property) return;
  fSetTarget = property->Kind == TPropertyInfo::TKind::Float ? property->SetFloat : nullptr;
  TAnimation::Start();
}

void TFloatAnimation::ProcessAnimation() {
  if (fSetTarget) fSetTarget(static_cast<float>(fStartValue + (fStopValue - fStartValue) * NormalizedValue()));
}

}  // namespace framework
