// Feeds arbitrary text to the textual list setters of TMeshData, the way stored descriptions
// reach a mesh, and holds them to what they promise whether they accept the text or not.
//
// Input: one byte choosing the order of the three setters, then the Points, TexCoordinates and
// TriangleIndices texts separated by '|' (a missing part is the empty list, and any '|' past
// the second belongs to the indices, where it is malformed).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/MeshData.h"

using framework::TMeshData;
using framework::TVertex;

namespace {

// A plain abort would do, but the message tells which promise broke without a debugger.
#define CHECK(condition)                                                \
  do {                                                                  \
    if (!(condition)) {                                                 \
      std::fprintf(stderr, "mesh_lists_fuzz: %s failed\n", #condition); \
      __builtin_trap();                                                 \
    }                                                                   \
  } while (false)

enum TList { kPoints, kTexCoordinates, kTriangleIndices };

// Every order, because whether indices fit depends on which vertex list came last.
constexpr std::array<std::array<TList, 3>, 6> kOrders{{
    {kPoints, kTexCoordinates, kTriangleIndices},
    {kPoints, kTriangleIndices, kTexCoordinates},
    {kTexCoordinates, kPoints, kTriangleIndices},
    {kTexCoordinates, kTriangleIndices, kPoints},
    {kTriangleIndices, kPoints, kTexCoordinates},
    {kTriangleIndices, kTexCoordinates, kPoints},
}};

bool SameVertex(const TVertex& a, const TVertex& b) { return a.Position == b.Position && a.TexCoord0 == b.TexCoord0; }

bool SameVertices(const std::vector<TVertex>& a, const std::vector<TVertex>& b) {
  return std::ranges::equal(a, b, SameVertex);
}

bool Finite(const TVertex& v) {
  return std::isfinite(v.Position.X) && std::isfinite(v.Position.Y) && std::isfinite(v.Position.Z) &&
         std::isfinite(v.TexCoord0.X) && std::isfinite(v.TexCoord0.Y);
}

void Set(TMeshData& data, TList list, std::string_view text) {
  const std::vector<TVertex> vertices = data.VertexBuffer().Data();
  const std::vector<std::uint32_t> indices = data.IndexBuffer().Data();
  int changes = 0;
  data.OnChanged = [&] { ++changes; };
  try {
    switch (list) {
      case kPoints:
        data.SetPoints(text);
        break;
      case kTexCoordinates:
        data.SetTexCoordinates(text);
        break;
      case kTriangleIndices:
        data.SetTriangleIndices(text);
        break;
    }
  } catch (const std::invalid_argument&) {
    // A rejected list is as if it had never been offered: same data, nobody told.
    CHECK(SameVertices(data.VertexBuffer().Data(), vertices));
    CHECK(data.IndexBuffer().Data() == indices);
    CHECK(changes == 0);
    return;
  }
  CHECK(changes == 1);

  const auto& now = data.VertexBuffer().Data();
  const std::size_t kept = std::min(now.size(), vertices.size());
  switch (list) {
    // A vertex list resizes the buffer but keeps the other attribute of the vertices that
    // stay, and leaves the indices alone even where they now point past the end: the mesh
    // is between edits, and drawing skips it until its indices fit again.
    case kPoints:
      for (std::size_t i = 0; i < kept; ++i) CHECK(now[i].TexCoord0 == vertices[i].TexCoord0);
      CHECK(data.IndexBuffer().Data() == indices);
      break;
    case kTexCoordinates:
      for (std::size_t i = 0; i < kept; ++i) CHECK(now[i].Position == vertices[i].Position);
      CHECK(data.IndexBuffer().Data() == indices);
      break;
    case kTriangleIndices:
      CHECK(SameVertices(now, vertices));
      for (std::uint32_t index : data.IndexBuffer().Data()) CHECK(index < now.size());
      break;
  }
  CHECK(data.IndexBuffer().Data().size() % 3 == 0);
  CHECK(std::ranges::all_of(now, Finite));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  const std::array<TList, 3>& order = kOrders[bytes[0] % kOrders.size()];
  std::string_view rest(reinterpret_cast<const char*>(bytes + 1), size - 1);
  std::array<std::string_view, 3> texts;
  for (std::size_t part = 0; part < 2; ++part) {
    const std::size_t bar = rest.find('|');
    texts[part] = rest.substr(0, bar);
    rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
  }
  texts[2] = rest;

  // A valid card to start from, so that a rejected list has something to spoil.
  TMeshData data;
  data.SetPoints("-1 -1 0, 1 -1 0, -1 1 0, 1 1 0");
  data.SetTexCoordinates("0 0, 1 0, 0 1, 1 1");
  data.SetTriangleIndices("0 1 2, 2 1 3");
  for (TList list : order) Set(data, list, texts[list]);
  return 0;
}
