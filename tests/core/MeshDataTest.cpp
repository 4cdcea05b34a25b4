/*
 * Feeds number lists as text to the mesh data's setters and reads the vertex and index buffers
 * back to see what was stored. Points are set before texture coordinates and indices, because the
 * later lists act on the vertices already there: coordinates can resize them and indices must
 * refer to them. Malformed lists run as a parameterised suite against data that is already filled,
 * so a partial write would show. The remaining tests cover when the bounding box is recomputed and
 * which operations fire the change callback.
 */
#include "core/MeshData.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

using framework::TMeshData;
using framework::TPoint3D;

TEST(MeshDataTest, AnyRunOfSpacesAndCommasSeparatesItems) {
  TMeshData data;
  // Six numbers make two vertices: the doubled comma adds no empty item, the tab separates like a
  // space, and the trailing comma starts nothing new.
  data.SetPoints("  1 2 3,,4 , 5\t6  ,");
  ASSERT_EQ(data.VertexBuffer().Length(), 2);
  EXPECT_EQ(data.VertexBuffer().Vertices(0), (TPoint3D{1, 2, 3}));
  EXPECT_EQ(data.VertexBuffer().Vertices(1), (TPoint3D{4, 5, 6}));
  // The plus sign is part of the number, so the second pair reads as 1 and 1.
  data.SetTexCoordinates("0.0 0.5,1 +1");
  EXPECT_EQ(data.VertexBuffer().TexCoord0(1).Y, 1.0f);
  data.SetTriangleIndices("0 1 1 ,1 0 0");
  EXPECT_EQ(data.IndexBuffer().Length(), 6);
}

TEST(MeshDataTest, EachSetterSizesTheBufferToWhatItRead) {
  TMeshData data;
  data.SetPoints("0 0 0, 1 0 0, 0 1 0");
  // Two pairs after three points cut the buffer to two vertices, and the second keeps the position
  // it was given.
  data.SetTexCoordinates("0 0, 1 1");
  EXPECT_EQ(data.VertexBuffer().Length(), 2);
  EXPECT_EQ(data.VertexBuffer().Vertices(1), (TPoint3D{1, 0, 0}));
}

struct MalformedList {
  // Selects the setter by exact match and must also occur in the error message. A name that
  // matches no setter makes no call, so the test ends in FAIL.
  const char* List;
  const char* Text;
  // GoogleTest needs these unique within the suite and made only of letters, digits and
  // underscores.
  const char* Name;  // what is wrong with it, as the test's name
};

// GoogleTest finds this by argument-dependent lookup when it reports a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const MalformedList& c, std::ostream* out) { *out << c.List << " \"" << c.Text << "\""; }

class MalformedListTest : public testing::TestWithParam<MalformedList> {};

// A bad list throws a message naming the list and leaves every buffer as it was.
TEST_P(MalformedListTest, ThrowsAndLeavesTheDataAlone) {
  TMeshData data;
  // Every buffer gets content first, so that a setter which cleared or half filled one before
  // throwing would be caught.
  data.SetPoints("-1 -1 0, 1 -1 0, -1 1 0");
  data.SetTexCoordinates("0 0, 1 0, 0 1");
  data.SetTriangleIndices("0 1 2");
  const auto before = data.VertexBuffer().Data();
  const auto indicesBefore = data.IndexBuffer().Data();
  const std::string list = GetParam().List;
  try {
    if (list == "Points") data.SetPoints(GetParam().Text);
    if (list == "TexCoordinates") data.SetTexCoordinates(GetParam().Text);
    if (list == "TriangleIndices") data.SetTriangleIndices(GetParam().Text);
    // Reached only when the setter returned normally. An exception of another type passes the
    // handler below and fails the test as well.
    FAIL() << "accepted \"" << GetParam().Text << "\"";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find(list), std::string::npos) << error.what();
  }
  ASSERT_EQ(data.VertexBuffer().Length(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(data.VertexBuffer().Vertices(i), before[static_cast<std::size_t>(i)].Position);
    EXPECT_EQ(data.VertexBuffer().TexCoord0(i), before[static_cast<std::size_t>(i)].TexCoord0);
  }
  EXPECT_EQ(data.IndexBuffer().Data(), indicesBefore);
}

// Three vertices are in place, so the highest valid index is 2: "0 1 3" is a whole triangle of
// proper integers and is still refused.
INSTANTIATE_TEST_SUITE_P(BadText, MalformedListTest,
                         testing::Values(MalformedList{"Points", "1 2", "PointsShortOfATriple"},
                                         MalformedList{"Points", "1 2 x", "PointsWithAWord"},
                                         MalformedList{"Points", "1 - 2", "PointsWithALoneSign"},
                                         MalformedList{"Points", "1e99999 0 0", "PointsBeyondFloatRange"},
                                         MalformedList{"Points", "nan 0 0", "PointsNotANumber"},
                                         MalformedList{"Points", "inf 0 0", "PointsInfinite"},
                                         MalformedList{"Points", "1;2;3", "PointsSeparatedBySemicolons"},
                                         MalformedList{"TexCoordinates", "0 0 1", "TexCoordinatesShortOfAPair"},
                                         MalformedList{"TexCoordinates", "0 0x1", "TexCoordinatesInHex"},
                                         MalformedList{"TriangleIndices", "0 1", "IndicesShortOfATriangle"},
                                         MalformedList{"TriangleIndices", "0 1 3", "IndexPastTheLastVertex"},
                                         MalformedList{"TriangleIndices", "0 1 -2", "NegativeIndex"},
                                         MalformedList{"TriangleIndices", "0 1 1.5", "FractionalIndex"},
                                         MalformedList{"TriangleIndices", "0 1 99999999999", "IndexBeyondRange"}),
                         [](const auto& instance) { return std::string(instance.param.Name); });

TEST(MeshDataTest, BoundingBoxIsTakenOnceAfterARebuild) {
  TMeshData data;
  data.SetPoints("-1 -1 0, 1 -1 0, -1 1 0, 1 1 0");
  // Reading the box here, before the write in place, means that even a box worked out on first use
  // is settled by then.
  EXPECT_EQ(data.BoundingBox().Low, (TPoint3D{-1, -1, 0}));
  EXPECT_EQ(data.BoundingBox().High, (TPoint3D{1, 1, 0}));

  data.VertexBuffer().GetVerticesPtr(1)->X = 3;  // in place: the box stays
  EXPECT_EQ(data.BoundingBox().High.X, 1.0f);

  data.Clear();
  data.SetPoints("0 0 0, 2 4 6");  // a rebuild takes it afresh
  EXPECT_EQ(data.BoundingBox().High, (TPoint3D{2, 4, 6}));
}

// Texture coordinates size the vertex buffer too: vertices they add stand at the origin, and
// vertices they drop no longer count.
TEST(MeshDataTest, TexCoordinatesThatResizeTheBufferRefreshTheBox) {
  struct Case {
    const char* TexCoordinates;
    TPoint3D Low;
    TPoint3D High;
  };
  // Three pairs add a vertex at the origin, so Low drops to 0 while High stays at 3. One pair
  // drops the vertex at 3, leaving both corners at 1.
  for (Case c : {Case{"0 0, 1 0, 0 1", {0, 0, 0}, {3, 3, 3}}, Case{"0 0", {1, 1, 1}, {1, 1, 1}}}) {
    TMeshData data;
    data.SetPoints("1 1 1, 3 3 3");
    // The box has to be read before the resize, or a stale one could not show up in the checks
    // below.
    ASSERT_EQ(data.BoundingBox().Low, (TPoint3D{1, 1, 1}));
    data.SetTexCoordinates(c.TexCoordinates);
    EXPECT_EQ(data.BoundingBox().Low, c.Low) << c.TexCoordinates;
    EXPECT_EQ(data.BoundingBox().High, c.High) << c.TexCoordinates;
  }
}

TEST(MeshDataTest, InPlaceWritesAreSilentWhileSettersAnnounceChanges) {
  TMeshData data;
  int changes = 0;
  data.OnChanged = [&] { ++changes; };
  // Clearing data that is already empty still counts, which makes this the first of the four
  // changes.
  data.Clear();
  data.SetPoints("0 0 0");
  data.SetTexCoordinates("0 0");
  // One vertex allows only index 0; a triangle that repeats it is accepted.
  data.SetTriangleIndices("0 0 0");
  EXPECT_EQ(changes, 4);
  data.VertexBuffer().GetVerticesPtr(0)->X = 1;
  EXPECT_EQ(changes, 4);
}
