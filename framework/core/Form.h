// A top-level window's contents: caption, client area, background fill and the controls on it.
// The device layer gives it a real window; everything here is plain data and notifications.
#pragma once

#include <string>
#include <vector>

#include "core/AnimationClock.h"
#include "core/Bitmap.h"
#include "core/Component.h"

namespace framework {

class TViewport3D;

enum class TBrushKind { None, Solid, Gradient };

struct TGradientPoint {
  TAlphaColor Color;
  float Offset;
};

// Linear, from StartPosition (offset 0) to StopPosition (offset 1), both in units of the
// client area with (0, 0) at its top left.
struct TGradient {
  std::vector<TGradientPoint> Points;
  TPointF StartPosition{0, 0};
  TPointF StopPosition{0, 1};
};

struct TBrush {
  TBrushKind Kind = TBrushKind::Solid;
  TAlphaColor Color = 0xFFFFFFFF;
  TGradient Gradient;
};

class TForm : public TTreeComponent {
 public:
  explicit TForm(TComponent* AOwner) : TTreeComponent(AOwner) {}
  ~TForm() override;

  const std::string& Caption() const { return fCaption; }
  void SetCaption(std::string Value) { fCaption = std::move(Value); }

  // Logical units.
  int ClientWidth() const { return fClientWidth; }
  int ClientHeight() const { return fClientHeight; }
  void SetClientWidth(int Value);
  void SetClientHeight(int Value);

  // What the system shows for the window (its title bar, the task switcher); none: the system's own.
  const TBitmap& Icon() const { return fIcon; }
  void SetIcon(TBitmap Value) { fIcon = std::move(Value); }

  TBrush& Fill() { return fFill; }
  const TBrush& Fill() const { return fFill; }

  // Covers the monitor the window is on; the window follows whenever this changes.
  bool FullScreen() const { return fFullScreen; }
  void SetFullScreen(bool Value) { fFullScreen = Value; }

  TNotifyEvent OnCreate;
  // A key pressed while the form's window has the keyboard; held keys do not repeat it.
  TKeyEvent OnKeyDown;
  void KeyDown(TKey Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
  }

  // Runs once the form's own constructor has built its components: every owned component's
  // Loaded notification first, then OnCreate.
  void AfterConstruction();

  bool NeedsRepaint() const;

  // The viewports among the form's children, in their order: what the form paints and sizes.
  std::vector<TViewport3D*> Viewports() const;

  // Drives every animation on the form.
  TAnimationClock& AnimationClock() { return fAnimationClock; }
  const TAnimationClock& AnimationClock() const { return fAnimationClock; }

 private:
  void Realign();

  std::string fCaption;
  TBitmap fIcon;
  int fClientWidth = 640;
  int fClientHeight = 480;
  TBrush fFill;
  bool fFullScreen = false;
  TAnimationClock fAnimationClock;
};

}  // namespace framework
