#include "core/Form.h"

#include <algorithm>

#include "core/Viewport3D.h"

namespace framework {

// The components go first, while the form they may still refer to is whole.
TForm::~TForm() { DestroyComponents(); }

void TForm::SetClientWidth(int Value) {
  fClientWidth = Value;
  Realign();
}

void TForm::SetClientHeight(int Value) {
  fClientHeight = Value;
  Realign();
}

void TForm::Realign() {
  for (TViewport3D* viewport : Viewports())
    if (viewport->Align() == TAlignLayout::Client)
      viewport->SetSize(static_cast<float>(fClientWidth), static_cast<float>(fClientHeight));
}

void TForm::AfterConstruction() {
  Realign();
  // Loaded may create components; iterate over those present now.
  std::vector<TComponent*> components = Components();
  for (TComponent* component : components) component->Loaded();
  if (OnCreate) OnCreate(this);
}

std::vector<TViewport3D*> TForm::Viewports() const {
  std::vector<TViewport3D*> viewports;
  for (TTreeComponent* child : Children())
    if (auto* viewport = dynamic_cast<TViewport3D*>(child)) viewports.push_back(viewport);
  return viewports;
}

bool TForm::NeedsRepaint() const {
  const std::vector<TViewport3D*> viewports = Viewports();
  return std::any_of(viewports.begin(), viewports.end(),
                     [](const TViewport3D* viewport) { return viewport->NeedsRepaint(); });
}

}  // namespace framework
