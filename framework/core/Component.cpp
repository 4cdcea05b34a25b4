#include "core/Component.h"

#include <algorithm>
#include <stdexcept>

namespace framework {

namespace {
// Searches from the back: lists are released newest first, so the item is usually the last.
template <class T>
void Remove(std::vector<T*>& list, T* item) {
  if (auto it = std::find(list.rbegin(), list.rend(), item); it != list.rend()) list.erase(std::next(it).base());
}
}  // namespace

TComponent::TComponent(TComponent* AOwner) : fOwner(AOwner) {
  if (fOwner) fOwner->fComponents.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (fOwner) Remove(fOwner->fComponents, this);
}

// Newest first, re-reading the list each time: releasing one component may release others
// (a parent takes its children with it), and each removes itself as it goes.
void TComponent::DestroyComponents() {
  while (!fComponents.empty()) delete fComponents.back();
}

std::optional<TPropertyInfo> TComponent::FindProperty(std::string_view Name) {
  if (SameText(Name, "Tag")) return TPropertyInfo{TPropertyInfo::TKind::Integer, {}, nullptr};
  return TPersistent::FindProperty(Name);
}

TTreeComponent::~TTreeComponent() {
  while (!fChildren.empty()) delete fChildren.back();
  if (fParent) Remove(fParent->fChildren, this);
}

void TTreeComponent::SetParent(TTreeComponent* Value) {
  if (Value == fParent) return;
  for (auto* p = Value; p; p = p->fParent)
    if (p == this) throw std::invalid_argument("an object cannot become its own descendant");
  if (fParent) Remove(fParent->fChildren, this);
  fParent = Value;
  if (fParent) fParent->fChildren.push_back(this);
  ParentChanged();
}

}  // namespace framework
