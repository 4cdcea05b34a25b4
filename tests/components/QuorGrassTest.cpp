/*
 * Checks the grass card's mesh, the matrix that fits it to its size, and what a viewport records
 * when the card is drawn. The mesh is a square from -1 to 1, which FitMatrix scales to the width
 * and height set. The fit is kept once taken, so vertices moved in place show as displaced until
 * generateGrass writes the flat square again.
 */
#include "QuorGrass.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "core/Viewport3D.h"

using framework::TPoint3D;
using framework::TPointF;

namespace {

// The triangles 0 1 2 and 2 1 3 share the edge between vertices 1 and 2. A wrong vertex count ends
// only this helper; the calling test goes on.
void ExpectUndisplacedCard(const TQuorGrass& blade) {
  const auto& vertices = blade.Data().VertexBuffer();
  ASSERT_EQ(vertices.Length(), 4);
  const TPoint3D points[] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
  const TPointF texCoords[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(vertices.Vertices(i), points[i]) << "vertex " << i;
    EXPECT_EQ(vertices.TexCoord0(i), texCoords[i]) << "vertex " << i;
  }
  EXPECT_EQ(blade.Data().IndexBuffer().Data(), (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
}

glm::vec3 Fitted(const TQuorGrass& blade, const TPoint3D& p) {
  const glm::vec4 fitted = blade.FitMatrix() * glm::vec4(p.X, p.Y, p.Z, 1);
  return {fitted.x, fitted.y, fitted.z};
}

}  // namespace

TEST(QuorGrassTest, NewBladeIsAnUndisplacedSeeThroughCard) {
  TQuorGrass blade(nullptr);
  ExpectUndisplacedCard(blade);
  EXPECT_TRUE(blade.Wind());
  EXPECT_EQ(blade.Temps(), 0.0f);
  EXPECT_FALSE(blade.ZWrite());
  EXPECT_TRUE(blade.TwoSide());
  EXPECT_FALSE(blade.HitTest());
  EXPECT_EQ(blade.Width(), 1.0f);  // size, place and material stay the base's until set
  EXPECT_EQ(blade.MaterialSource(), nullptr);
}

// The mesh is 2 units wide, so a width of 5 scales by 2.5 and takes the corner at -1 to -2.5.
TEST(QuorGrassTest, AFiveByFiveCardSpansFiveUnitsAboutItsOrigin) {
  TQuorGrass blade(nullptr);
  blade.SetWidth(5);
  blade.SetHeight(5);
  blade.SetDepth(0);
  const auto& vertices = blade.Data().VertexBuffer();
  EXPECT_EQ(Fitted(blade, vertices.Vertices(0)), glm::vec3(-2.5f, -2.5f, 0));
  EXPECT_EQ(Fitted(blade, vertices.Vertices(3)), glm::vec3(2.5f, 2.5f, 0));
}

TEST(QuorGrassTest, InPlaceDisplacementKeepsTheFitAndGenerateGrassUndoesIt) {
  TQuorGrass blade(nullptr);
  blade.SetWidth(5);
  blade.SetHeight(5);
  blade.SetDepth(0);
  // The fit has to be taken before the vertices move: afterwards the mesh runs from -1 to 1.2 in
  // x, no longer the square that the expected numbers rest on.
  blade.FitMatrix();  // the first draw takes the fit
  blade.Data().VertexBuffer().GetVerticesPtr(0)->X += 0.2f;
  blade.Data().VertexBuffer().GetVerticesPtr(1)->X += 0.2f;
  // The fit still maps the undisplaced square, so 0.2 mesh units show as 0.5 scene units.
  EXPECT_NEAR(Fitted(blade, blade.Data().VertexBuffer().Vertices(1)).x, 3.0f, 1e-6);
  EXPECT_EQ(Fitted(blade, blade.Data().VertexBuffer().Vertices(3)).x, 2.5f);

  blade.generateGrass();
  ExpectUndisplacedCard(blade);
  EXPECT_EQ(Fitted(blade, blade.Data().VertexBuffer().Vertices(1)).x, 2.5f);
}

TEST(QuorGrassTest, DrawingRecordsTheCardWhereItStands) {
  framework::TViewport3D viewport(nullptr);
  framework::TTextureMaterialSource material(nullptr);
  auto* blade = new TQuorGrass(nullptr);
  blade->SetWidth(5);
  blade->SetHeight(5);
  blade->SetDepth(0);
  blade->Position().SetX(3);
  blade->SetMaterialSource(&material);
  blade->SetParent(&viewport);
  viewport.Paint();
  // Both bounds start far outside the card, on the wrong side, so the first vertex replaces them.
  glm::vec3 low(1e9f);
  glm::vec3 high(-1e9f);
  for (const auto& v : viewport.Context().Vertices()) {
    low = glm::min(low, v.Position);
    high = glm::max(high, v.Position);
  }
  // Recorded positions include the card's place: x runs from 3 - 2.5 = 0.5 to 3 + 2.5 = 5.5.
  EXPECT_EQ(low, glm::vec3(0.5f, -2.5f, 0));
  EXPECT_EQ(high, glm::vec3(5.5f, 2.5f, 0));
  EXPECT_EQ(viewport.Context().Indices().size(), 6u);
}
