// Components and the two trees that hold them: the owner tree decides who releases a component,
// the parent tree decides where it sits in the scene. Both release what they hold when they go.
#pragma once

#include <string>
#include <vector>

#include "core/Property.h"
#include "core/Types.h"

namespace framework {

class TControl3D;

// A component is released by its owner, if it has one; destroying it removes it from its owner.
class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return fOwner; }
  const std::vector<TComponent*>& Components() const { return fComponents; }

  const std::string& Name() const { return fName; }
  void SetName(std::string Value) { fName = std::move(Value); }

  int Tag() const { return fTag; }
  void SetTag(int Value) { fTag = Value; }

  // Called once on every owned component when its owner has finished setting it up.
  virtual void Loaded() {}

  std::optional<TPropertyInfo> FindProperty(std::string_view Name) override;

 protected:
  void DestroyComponents();

 private:
  TComponent* fOwner;
  std::vector<TComponent*> fComponents;
  std::string fName;
  int fTag = 0;
};

// A component that can sit in the parent tree. A parent releases the children it still holds
// when it is destroyed, whoever owns them.
class TTreeComponent : public TComponent {
 public:
  explicit TTreeComponent(TComponent* AOwner) : TComponent(AOwner) {}
  ~TTreeComponent() override;

  TTreeComponent* Parent() const { return fParent; }
  void SetParent(TTreeComponent* Value);
  const std::vector<TTreeComponent*>& Children() const { return fChildren; }

  // A cheap check of kind for the paint, which visits every object of the scene each frame.
  virtual TControl3D* AsControl3D() { return nullptr; }

 protected:
  virtual void ParentChanged() {}

 private:
  TTreeComponent* fParent = nullptr;
  std::vector<TTreeComponent*> fChildren;
};

}  // namespace framework
