// Property animations: a value that follows an eased curve of time, written into a property of
// the animation's parent on every tick of the form's animation clock.
#pragma once

#include <chrono>
#include <string>

#include "core/Component.h"

namespace framework {

class TAnimationClock;

// Easings for the "In" animation type, as functions of the progress p in 0 … 1.
enum class TInterpolationType { Linear, Quadratic, Sinusoidal };
double Ease(TInterpolationType Interpolation, double Progress);

class TAnimation : public TTreeComponent {
 public:
  explicit TAnimation(TComponent* AOwner) : TTreeComponent(AOwner) {}
  ~TAnimation() override;

  // Seconds.
  double Duration() const { return std::chrono::duration<double>(fDuration).count(); }
  void SetDuration(double Value);
  bool AutoReverse() const { return fAutoReverse; }
  void SetAutoReverse(bool Value) { fAutoReverse = Value; }
  bool Loop() const { return fLoop; }
  void SetLoop(bool Value) { fLoop = Value; }
  TInterpolationType Interpolation() const { return fInterpolation; }
  void SetInterpolation(TInterpolationType Value) { fInterpolation = Value; }
  // An enabled animation starts when its form has finished loading.
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool Value) { fEnabled = Value; }

  bool Running() const { return fRunning; }
  // Seconds since the start, counting back while reversing.
  double CurrentTime() const { return std::chrono::duration<double>(fTime).count(); }
  bool Reversing() const { return !fForward; }

  // Fired after the value step of the start and of every tick.
  TNotifyEvent OnProcess;

  // Time 0, forward; evaluates at once, then joins the form's clock.
  virtual void Start();
  void Stop();
  // Advances by the elapsed seconds, never past either end, turning or restarting there.
  void ProcessTick(std::chrono::nanoseconds Elapsed);

  void Loaded() override;

 protected:
  // The eased progress, 0 … 1, for the current time.
  double NormalizedValue() const;
  virtual void ProcessAnimation() = 0;

 private:
  void Step();
  TAnimationClock* Clock();

  std::chrono::nanoseconds fDuration{200'000'000};
  bool fAutoReverse = false;
  bool fLoop = false;
  bool fEnabled = false;
  TInterpolationType fInterpolation = TInterpolationType::Linear;
  bool fRunning = false;
  bool fForward = true;
  std::chrono::nanoseconds fTime{0};
  TAnimationClock* fClock = nullptr;
};

class TFloatAnimation : public TAnimation {
 public:
  using TAnimation::TAnimation;

  float StartValue() const { return fStartValue; }
  void SetStartValue(float Value) { fStartValue = Value; }
  float StopValue() const { return fStopValue; }
  void SetStopValue(float Value) { fStopValue = Value; }
  // A dotted path from the parent ("Position.Z"); each part is matched without regard to case.
  const std::string& PropertyName() const { return fPropertyName; }
  void SetPropertyName(std::string Value) { fPropertyName = std::move(Value); }

  // Starts only when the property exists. A property that is not floating-point is never
  // written, but the animation still runs and fires OnProcess.
  void Start() override;

 protected:
  void ProcessAnimation() override;

 private:
  float fStartValue = 0;
  float fStopValue = 0;
  std::string fPropertyName;
  std::function<void(float)> fSetTarget;
};

}  // namespace framework
