#include "framework/core/Context3D.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>

#include "framework/core/MaterialSource.h"
#include "framework/core/MeshData.h"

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

TEST(Context3DTest, AnEmptyFrameRecordsNothing) {
  TContext3D context;
  context.BeginScene(glm::mat4(1.0f), glm::mat4(1.0f));
  context.EndScene();
  EXPECT_TRUE(context.Indices().empty());
  EXPECT_TRUE(context.Vertices().empty());
}
