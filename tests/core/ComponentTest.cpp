/*
 * Checks the component tree that the rest of the framework stands on: who releases a component,
 * how parents are changed, how transforms combine, when a change asks for a repaint and how
 * properties are found by name. Owner and parent are separate links, and either can release a
 * component. Changes made to a child travel up to its viewport, and the form answers for the
 * viewports among its children.
 */
#include "core/Component.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/Control3D.h"
#include "core/Form.h"
#include "core/Viewport3D.h"

using namespace framework;

namespace {

// Records its own destruction, to show who released it.
class Probe : public TTreeComponent {
 public:
  Probe(TComponent* owner, std::string name, std::vector<std::string>& log)
      : TTreeComponent(owner), fLabel(std::move(name)), fLog(log) {}
  // Runs before the base destructor releases the children, so a parent's label is logged ahead of
  // those of the children it takes with it.
  ~Probe() override { fLog.push_back(fLabel); }

 private:
  std::string fLabel;
  std::vector<std::string>& fLog;
};

}  // namespace

TEST(ComponentTest, OwnerAndParentEachReleaseWhatTheyHold) {
  // Declared outside the block because the probes write to it while the window is being destroyed,
  // and it is read afterwards.
  std::vector<std::string> released;
  {
    TComponent window(nullptr);
    auto* group = new Probe(&window, "group", released);
    auto* child = new Probe(nullptr, "unowned child", released);
    child->SetParent(group);
    auto* sibling = new Probe(&window, "owned child", released);
    sibling->SetParent(group);
    EXPECT_EQ(group->Children().size(), 2u);
  }
  // The owner releases newest first; the group takes its remaining child with it, and the owned
  // child, already gone, is not released twice.
  EXPECT_EQ(released, (std::vector<std::string>{"owned child", "group", "unowned child"}));
}

TEST(ComponentTest, ReparentingMovesTheChildAndCyclesAreRefused) {
  TTreeComponent a(nullptr);
  TTreeComponent b(nullptr);
  auto* child = new TTreeComponent(nullptr);
  child->SetParent(&a);
  child->SetParent(&b);
  EXPECT_TRUE(a.Children().empty());
  ASSERT_EQ(b.Children().size(), 1u);
  // The child already hangs from b, so this would close a ring. A refused call must also leave b's
  // parent as it was.
  EXPECT_THROW(b.SetParent(child), std::invalid_argument);
  EXPECT_THROW(b.SetParent(&b), std::invalid_argument);
  EXPECT_EQ(b.Parent(), nullptr);
}

TEST(ComponentTest, RotationAnglesAreKeptWithinAFullTurn) {
  struct Case {
    float Set;
    float Stored;
  };
  // Whole turns are taken off or added: 725 - 720 = 5 and -50 + 360 = 310. The tiny negative angle
  // is the edge case: in float, -1e-9 + 360 rounds to 360 itself, which must be stored as 0.
  for (Case c : {Case{-50, 310}, Case{360, 0}, Case{725, 5}, Case{-360, 0}, Case{359, 359}, Case{-1e-9f, 0}}) {
    TControl3D control(nullptr);
    control.RotationAngle().SetY(c.Set);
    EXPECT_FLOAT_EQ(control.RotationAngle().Y(), c.Stored) << "set " << c.Set;
  }
}

TEST(ComponentTest, TransformIsRotationThenTranslationThenTheParents) {
  TDummy parent(nullptr);
  parent.Position().SetZ(10);
  parent.RotationAngle().SetY(90);
  auto* child = new TDummy(nullptr);
  child->SetParent(&parent);
  child->Position().SetX(1);
  child->RotationAngle().SetY(90);

  // Both nodes have a turn and a shift so that the order shows: shifting before turning would end
  // at (-2, 0, 10) instead of (-1, 0, 9).
  glm::vec4 p = child->AbsoluteMatrix() * glm::vec4(1, 0, 0, 1);
  // Child: (1,0,0) turned 90° about Y is (0,0,-1), moved to (1,0,-1). Parent: turned to
  // (-1,0,-1), moved to (-1,0,9).
  EXPECT_NEAR(p.x, -1, 1e-5);
  EXPECT_NEAR(p.y, 0, 1e-5);
  EXPECT_NEAR(p.z, 9, 1e-5);
}

TEST(ComponentTest, ChangesInTheSceneRequestOneRepaintOfTheViewport) {
  TViewport3D viewport(nullptr);
  auto* dummy = new TDummy(nullptr);
  dummy->SetParent(&viewport);
  // Clears the request left by building the scene, so that what follows is due to the dummy's
  // changes.
  viewport.Paint();
  EXPECT_FALSE(viewport.NeedsRepaint());
  dummy->Position().SetZ(3);
  dummy->RotationAngle().SetY(3);
  EXPECT_TRUE(viewport.NeedsRepaint());
  viewport.Paint();
  EXPECT_FALSE(viewport.NeedsRepaint());
  dummy->Position().SetZ(3);  // unchanged: nothing to draw again
  EXPECT_FALSE(viewport.NeedsRepaint());
}

// What the form paints, sizes and asks to paint again: the viewports among its children, in
// their order, and nothing else.
TEST(ComponentTest, AFormFindsItsViewportsAmongItsChildren) {
  TForm form(nullptr);
  auto* first = new TViewport3D(&form);
  auto* group = new TDummy(&form);
  auto* second = new TViewport3D(&form);
  for (TTreeComponent* child : std::vector<TTreeComponent*>{first, group, second}) child->SetParent(&form);
  std::vector<TViewport3D*> viewports;
  for (TViewport3D* viewport : form.Viewports()) viewports.push_back(viewport);
  EXPECT_EQ(viewports, (std::vector<TViewport3D*>{first, second}));

  // The aligned viewport takes the form's width, while the other keeps the 100 it was created
  // with.
  second->SetAlign(TAlignLayout::Client);
  form.SetClientWidth(320);
  EXPECT_EQ(first->Width(), 100);
  EXPECT_EQ(second->Width(), 320);

  first->Paint();
  second->Paint();
  EXPECT_FALSE(form.NeedsRepaint());
  // One viewport asking is enough for the form to need painting.
  second->Repaint();
  EXPECT_TRUE(form.NeedsRepaint());
}

TEST(ComponentTest, PropertiesAreFoundByNameWithoutRegardToCase) {
  TDummy dummy(nullptr);
  auto position = dummy.FindProperty("position");
  ASSERT_TRUE(position && position->Kind == TPropertyInfo::TKind::Object);
  auto z = position->Object->FindProperty("z");
  ASSERT_TRUE(z && z->Kind == TPropertyInfo::TKind::Float);
  // The write goes through the nested object to the dummy's own position, not to a copy.
  z->SetFloat(4);
  EXPECT_EQ(dummy.Position().Z(), 4.0f);
  EXPECT_EQ(dummy.FindProperty("TAG")->Kind, TPropertyInfo::TKind::Integer);
  EXPECT_FALSE(dummy.FindProperty("Colour"));
}
