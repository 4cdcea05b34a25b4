#include "core/Context3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <glm/ext/matrix_transform.hpp>

#include "core/MaterialSource.h"
#include "core/MeshData.h"

using namespace framework;

// With no depth test, painting order is what puts the nearer in front: far to near, and meshes
// at the same depth in the order they were drawn, frame after frame.
TEST(Context3DTest, OrdersFarToNearKeepingTiesInDrawingOrder) {
  TMeshData triangle;
  triangle.SetPoints("0 0 0, 1 0 0, 0 1 0");
  triangle.SetTexCoordinates("0 0, 1 0, 0 1");
  triangle.SetTriangleIndices("0 1 2");
  TTextureMaterialSource material(nullptr);
  TContext3D context;
  for (int frame = 0; frame < 2; ++frame) {
    context.BeginScene(glm::mat4(1.0f), glm::mat4(1.0f));
    // Eye-space depths, more negative farther: -5, -1, -5, -3, -1e6, +2.
    for (float z : {-5.0f, -1.0f, -5.0f, -3.0f, -1e6f, 2.0f})
      context.DrawMesh(glm::translate(glm::mat4(1.0f), {0, 0, z}), triangle, &material, 1);
    context.EndScene();
    // The mesh drawn k-th owns vertices 3k … 3k+2.
    EXPECT_EQ(context.Indices(),
              (std::vector<std::uint32_t>{12, 13, 14, 0, 1, 2, 6, 7, 8, 9, 10, 11, 3, 4, 5, 15, 16, 17}));
  }
}

// Only a mesh that says it is a card is drawn as its texture's hull; the same square left
// undeclared, or declared and then cleared and built again, is drawn whole.
TEST(Context3DTest, OnlyAMeshDeclaredACardIsDrawnAsAHull) {
  TBitmap spot{16, 16, std::vector<std::uint8_t>(std::size_t{16} * 16 * 4, 0)};
  spot.Pixels[(1 * 16 + 2) * 4 + 3] = 255;  // one opaque texel near a corner
  TTextureMaterialSource material(nullptr);
  material.SetTexture(spot);
  auto square = [](bool declared) {
    TMeshData mesh;
    mesh.SetPoints("-1 -1 0, 1 -1 0, -1 1 0, 1 1 0");
    mesh.SetTexCoordinates("0 0, 1 0, 0 1, 1 1");
    mesh.SetTriangleIndices("0 1 2, 2 1 3");
    mesh.SetDrawnAsCard(declared);
    return mesh;
  };
  TMeshData cleared = square(true);
  cleared.Clear();
  cleared.SetPoints("-1 -1 0, 1 -1 0, -1 1 0, 1 1 0");
  cleared.SetTexCoordinates("0 0, 1 0, 0 1, 1 1");
  cleared.SetTriangleIndices("0 1 2, 2 1 3");
  const struct {
    const char* Name;
    TMeshData Mesh;
    bool Hull;
  } cases[] = {{"declared", square(true), true}, {"undeclared", square(false), false}, {"cleared", cleared, false}};
  for (const auto& c : cases) {
    TContext3D context;
    context.BeginScene(glm::mat4(1.0f), glm::mat4(1.0f), {64, 64});
    context.DrawMesh(glm::mat4(1.0f), c.Mesh, &material, 1);
    context.EndScene();
    // The whole square has its corners' texture coordinates; a hull lies within them.
    const bool whole = std::all_of(context.Vertices().begin(), context.Vertices().end(), [](const TSceneVertex& v) {
      return (v.TexCoord.x == 0 || v.TexCoord.x == 1) && (v.TexCoord.y == 0 || v.TexCoord.y == 1);
    });
    EXPECT_EQ(!whole, c.Hull) << c.Name << ": " << context.Vertices().size() << " vertices";
    EXPECT_FALSE(context.Indices().empty()) << c.Name;
  }
}

TEST(Context3DTest, AnEmptyFrameRecordsNothing) {
  TContext3D context;
  context.BeginScene(glm::mat4(1.0f), glm::mat4(1.0f));
  context.EndScene();
  EXPECT_TRUE(context.Indices().empty());
  EXPECT_TRUE(context.Vertices().empty());
}

namespace {

// Camera depths for one frame, one per mesh, in drawing order.
struct DepthSet {
  const char* Name;
  std::vector<float> (*Make)(std::mt19937& random);
};

constexpr int kMeshes = 3000;

// A meadow's depths: one exponent, so the top byte of every key is the same, with the lower
// three varying.
std::vector<float> NarrowBand(std::mt19937& random) {
  std::vector<float> depths(kMeshes);
  for (float& z : depths) z = -10.0f - static_cast<float>(random() % 65536) * 0x1p-18f;
  return depths;
}

// Whole numbers leave the low mantissa bytes zero: shared low bytes under varying high ones.
std::vector<float> WholeNumbers(std::mt19937& random) {
  std::vector<float> depths(kMeshes);
  for (float& z : depths) z = -1.0f - static_cast<float>(random() % 1000);
  return depths;
}

// Powers of four apart differ in the exponent's high bits alone: only the top byte varies.
std::vector<float> OnlyTheTopByteVaries(std::mt19937& random) {
  std::vector<float> depths(kMeshes);
  for (float& z : depths) z = -std::ldexp(1.0f, 1 + 2 * static_cast<int>(random() % 5));
  return depths;
}

// Every byte shared: the drawing order must survive untouched.
std::vector<float> AllEqual(std::mt19937&) {
  std::vector<float> depths(kMeshes, -7.0f);
  return depths;
}

void PrintTo(const DepthSet& set, std::ostream* out) { *out << set.Name; }

class DepthOrderTest : public testing::TestWithParam<DepthSet> {};

// The recorder sorts by radix and skips the bytes all keys share; a stable comparison sort of
// the same depths is the order it must reach.
TEST_P(DepthOrderTest, MatchesAStableSortFarToNear) {
  TMeshData triangle;
  triangle.SetPoints("0 0 0, 1 0 0, 0 1 0");
  triangle.SetTexCoordinates("0 0, 1 0, 0 1");
  triangle.SetTriangleIndices("0 1 2");
  TTextureMaterialSource material(nullptr);
  std::mt19937 random(7);
  const std::vector<float> depths = GetParam().Make(random);

  TContext3D context;
  context.BeginScene(glm::mat4(1.0f), glm::mat4(1.0f));
  for (float z : depths) context.DrawMesh(glm::translate(glm::mat4(1.0f), {0, 0, z}), triangle, &material, 1);
  context.EndScene();

  std::vector<std::uint32_t> expected(depths.size());
  std::iota(expected.begin(), expected.end(), 0U);
  std::ranges::stable_sort(expected, [&](std::uint32_t a, std::uint32_t b) { return depths[a] < depths[b]; });
  std::vector<std::uint32_t> drawn;
  for (std::size_t i = 0; i < context.Indices().size(); i += 3) drawn.push_back(context.Indices()[i] / 3);
  ASSERT_EQ(drawn.size(), expected.size());
  const auto [wrong, right] = std::ranges::mismatch(drawn, expected);
  EXPECT_TRUE(wrong == drawn.end()) << "at position " << wrong - drawn.begin() << " the mesh drawn " << *wrong
                                    << "-th (depth " << depths[*wrong] << ") instead of the " << *right << "-th (depth "
                                    << depths[*right] << ")";
}

INSTANTIATE_TEST_SUITE_P(SharedBytes, DepthOrderTest,
                         testing::Values(DepthSet{"NarrowBand", &NarrowBand}, DepthSet{"WholeNumbers", &WholeNumbers},
                                         DepthSet{"OnlyTheTopByteVaries", &OnlyTheTopByteVaries},
                                         DepthSet{"AllEqual", &AllEqual}),
                         [](const auto& instance) { return std::string(instance.param.Name); });

}  // namespace
