#include "core/Form.h"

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
  for (TFmxObject* child : Children())
    if (auto* viewport = dynamic_cast<TViewport3D*>(child); viewport && viewport->Align() == TAlignLayout::Client)
      viewport->SetSize(static_cast<float>(fClientWidth), static_cast<float>(fClientHeight));
}

void TForm::AfterConstruction() {
  Realign();
  // Loaded may create components; iterate over those present now.
  std::vector<TComponent*> components = Components();
  for (TComponent* component : components) component->Loaded();
  if (OnCreate) OnCreate(this);
}

bool TForm::NeedsRepaint() const {
  for (TFmxObject* child : Children())
    if (auto* viewport = dynamic_cast<TViewport3D*>(child); viewport && viewport->NeedsRepaint()) return true;
  return false;
}

}  // namespace framework
