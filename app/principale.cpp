#include "principale.h"

#include <new>
#include <stdexcept>
#include <string>

#include "EmbeddedTextures.h"
#include "QuorGrass.h"
#include "core/QuitRequest.h"
#include "core/Random.h"

using namespace framework;

TfPrincipale* fPrincipale = nullptr;

namespace {

constexpr int kFloweringEvery = 30;
constexpr TAlphaColor kOchre = 0xFFA77A03;
constexpr TAlphaColor kSkyBlue = 0xFF09D5ED;

// A component of the stored scene, owned by the window and named after its field.
template <class T>
T* Stored(TfPrincipale* window, const char* name) {
  T* component = new T(window);
  component->SetName(name);
  return component;
}

struct TFloatAnimationSettings {
  const char* PropertyName;
  float StartValue;
  float StopValue;
  double Duration;
  TInterpolationType Interpolation;
  bool AutoReverse;
};

TFloatAnimation* StoredAnimation(TfPrincipale* window, const char* name, TTreeComponent* parent,
                                 const TFloatAnimationSettings& settings) {
  auto* animation = Stored<TFloatAnimation>(window, name);
  animation->SetParent(parent);
  animation->SetPropertyName(settings.PropertyName);
  animation->SetStartValue(settings.StartValue);
  animation->SetStopValue(settings.StopValue);
  animation->SetDuration(settings.Duration);
  animation->SetInterpolation(settings.Interpolation);
  animation->SetAutoReverse(settings.AutoReverse);
  animation->SetLoop(true);
  animation->SetEnabled(true);
  return animation;
}

}  // namespace

TfPrincipale::TfPrincipale(TComponent* AOwner) : TForm(AOwner) {
  SetName("fPrincipale");
  SetCaption("Sylvaro");
  // The flowering plant, as the desktop entry's icon is.
  SetIcon(TBitmap::FromPng(sylvaro::assets::FloweringPlantPng()));
  SetClientWidth(640);
  SetClientHeight(480);
  Fill().Kind = TBrushKind::Gradient;
  Fill().Gradient.Points = {{kOchre, 0}, {kSkyBlue, 1}};
  Fill().Gradient.StartPosition = {0.5f, 1};
  Fill().Gradient.StopPosition = {0.49999997f, 0};
  OnCreate = [this](TComponent* sender) { FormCreate(sender); };
  OnKeyDown = [this](TComponent* sender, TKey key, TShiftState shift) { FormKeyDown(sender, key, shift); };

  Viewport3D = Stored<TViewport3D>(this, "Viewport3D");
  Viewport3D->SetParent(this);
  Viewport3D->SetAlign(TAlignLayout::Client);
  Viewport3D->SetColor(claNull);
  Viewport3D->SetSize(640, 480);

  TextureMaterialSource = Stored<TTextureMaterialSource>(this, "TextureMaterialSource");
  TextureMaterialSource->LoadTextureFromPng(sylvaro::assets::GrassTuftPng());

  Dummy = Stored<TDummy>(this, "Dummy");
  Dummy->SetParent(Viewport3D);

  // The glide leaves −7 slowly and turns back at +7 at full speed; the swing is slow near −50°
  // and fastest at +50°. "tag" names the viewport's integer Tag, so the ticker writes nothing:
  // it only fires its process event on every tick.
  FloatAnimation1 =
      StoredAnimation(this, "FloatAnimation1", Dummy, {"Position.Z", -7, 7, 5, TInterpolationType::Sinusoidal, true});
  FloatAnimation2 = StoredAnimation(this, "FloatAnimation2", Dummy,
                                    {"RotationAngle.Y", -50, 50, 6, TInterpolationType::Quadratic, true});
  FloatAnimation =
      StoredAnimation(this, "FloatAnimation", Viewport3D, {"tag", 0, 1, 0.2, TInterpolationType::Linear, false});
  FloatAnimation->OnProcess = [this](TComponent* sender) { FloatAnimationProcess(sender); };

  TextureMaterialSource1 = Stored<TTextureMaterialSource>(this, "TextureMaterialSource1");
  TextureMaterialSource1->LoadTextureFromPng(sylvaro::assets::FloweringPlantPng());
}

void TfPrincipale::FormCreate(TComponent*) {
  if (fSeed)
    SetRandSeed(*fSeed);
  else
    Randomize();
  // The one allocation that grows with what the user asked for: a meadow too large for the
  // memory there is says so, in the user's terms.
  try {
    generateGrass();
  } catch (const std::bad_alloc&) {
    throw std::runtime_error("not enough memory for " + std::to_string(fBladeCount) + " cards");
  }
}

void TfPrincipale::generateGrass() {
  for (int i = 0; i < fBladeCount; ++i) {
    // The largest meadows take seconds to build: a request to quit ends the building at once.
    if (QuitRequested()) return;
    auto* blade = new TQuorGrass(nullptr);
    blade->Position().SetX(static_cast<float>(Random(40)) - 20);
    blade->Position().SetZ(static_cast<float>(Random(40)) - 20);
    blade->RotationAngle().SetY(static_cast<float>(Random(360)));
    blade->SetMaterialSource(i % kFloweringEvery == 0 ? TextureMaterialSource1 : TextureMaterialSource);
    blade->SetZWrite(false);
    blade->SetWidth(5);
    blade->SetHeight(5);
    blade->SetDepth(0);
    blade->SetParent(Dummy);
    blade->SetTemps(static_cast<float>(Random(1000)) / 1000);
  }
}

void TfPrincipale::FloatAnimationProcess(TComponent*) { Dummy->Repaint(); }

// For people who leave the meadow running: full screen, and a pause that holds the glide, the
// swing and the wind where they are.
void TfPrincipale::FormKeyDown(TComponent*, TKey Key, TShiftState Shift) {
  if (Key == vkF11 || (Key == vkReturn && (Shift & ssAlt) != 0))
    SetFullScreen(!FullScreen());
  else if (Key == vkEscape)
    SetFullScreen(false);
  else if (Key == vkSpace)
    AnimationClock().SetPaused(!AnimationClock().Paused());
}
