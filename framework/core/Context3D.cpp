#include "framework/core/Context3D.h"

#include <algorithm>
#include <bit>

#include <glm/geometric.hpp>

#include "framework/core/MaterialSource.h"
#include "framework/core/MeshData.h"

namespace framework {

namespace {
// Maps floats onto unsigned integers of the same order.
std::uint32_t Orderable(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  return (bits & 0x80000000U) ? ~bits : bits | 0x80000000U;
}

// A stable least-significant-digit radix sort on the upper 32 bits, a byte at a time: linear in
// the number of keys, where a comparison sort of a frame's cards costs several times more.
void SortByUpperHalf(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& scratch) {
  scratch.resize(keys.size());
  for (unsigned shift = 32; shift < 64; shift += 8) {
    std::size_t start[257] = {};
    for (std::uint64_t key : keys) ++start[((key >> shift) & 0xFFU) + 1];
    for (std::size_t digit = 1; digit < 257; ++digit) start[digit] += start[digit - 1];
    for (std::uint64_t key : keys) scratch[start[(key >> shift) & 0xFFU]++] = key;
    keys.swap(scratch);
  }
}
}  // namespace

// Buffers are cleared, never released, so a steady scene records its frames without allocating.
void TContext3D::BeginScene(const glm::mat4& View, const glm::mat4& Projection) {
  fView = View;
  fProjection = Projection;
  fVertices.clear();
  fMeshIndices.clear();
  fIndices.clear();
  fItems.clear();
  fOrder.clear();
}

float TContext3D::Layer(const TMaterialSource* Material) {
  auto it = std::ranges::find(fMaterials, Material);
  if (it == fMaterials.end()) it = fMaterials.insert(fMaterials.end(), Material);
  return static_cast<float>(it - fMaterials.begin());
}

// A card: four vertices whose texture coordinates are the corners of the unit square, in two
// triangles that tile it, standing on a parallelogram, so that texture space maps onto the card
// by one affine map. Gives the vertices at texture corners (0,0), (1,0) and (0,1).
bool TContext3D::IsCard(const TMeshData& Data, int Corners[3]) {
  const auto& vertices = Data.VertexBuffer().Data();
  const auto& indices = Data.IndexBuffer().Data();
  if (vertices.size() != 4 || indices.size() != 6) return false;
  int at[4] = {-1, -1, -1, -1};  // vertex at corner u + 2v
  for (int i = 0; i < 4; ++i) {
    const TPointF uv = vertices[static_cast<std::size_t>(i)].TexCoord0;
    if ((uv.X != 0 && uv.X != 1) || (uv.Y != 0 && uv.Y != 1)) return false;
    at[static_cast<int>(uv.X) + 2 * static_cast<int>(uv.Y)] = i;
  }
  if (std::ranges::find(at, -1) != std::end(at)) return false;
  // Two triangles tile the square when the corners they leave out are opposite.
  auto leftOut = [&](std::size_t first) {
    int sum = 0 + 1 + 2 + 3;
    for (std::size_t i = first; i < first + 3; ++i) sum -= static_cast<int>(indices[i]);
    return sum;
  };
  const int a = leftOut(0), b = leftOut(3);
  const bool opposite = (a == at[0] && b == at[3]) || (a == at[3] && b == at[0]) || (a == at[1] && b == at[2]) ||
                        (a == at[2] && b == at[1]);
  if (!opposite) return false;
  auto point = [&](int corner) {
    const TPoint3D& p = vertices[static_cast<std::size_t>(at[corner])].Position;
    return glm::vec3(p.X, p.Y, p.Z);
  };
  const glm::vec3 skew = point(0) + point(3) - point(1) - point(2);
  const float size = glm::length(point(1) - point(0)) + glm::length(point(2) - point(0));
  if (glm::dot(skew, skew) > 1e-8f * size * size) return false;
  Corners[0] = at[0];
  Corners[1] = at[1];
  Corners[2] = at[2];
  return true;
}

void TContext3D::DrawMesh(const glm::mat4& Model, const TMeshData& Data, const TMaterialSource* Material,
                          float Opacity) {
  const auto& vertices = Data.VertexBuffer().Data();
  const auto& indices = Data.IndexBuffer().Data();
  if (!Material || indices.empty()) return;
  // Indices are checked when set, but the points may have been replaced by fewer since.
  if (*std::ranges::max_element(indices) >= vertices.size()) return;

  const TBoundingBox& box = Data.BoundingBox();
  glm::vec4 centre{(box.Low.X + box.High.X) / 2, (box.Low.Y + box.High.Y) / 2, (box.Low.Z + box.High.Z) / 2, 1.0f};
  const float depth = (fView * (Model * centre)).z;  // more negative is farther
  const float layer = Layer(Material);
  const auto firstVertex = static_cast<std::uint32_t>(fVertices.size());
  const auto firstIndex = static_cast<std::uint32_t>(fMeshIndices.size());

  // A card is drawn as the polygon of its texture that can show, mapped onto it: the same
  // picture, from fewer fragments.
  const std::vector<glm::vec2>* region = Material->VisibleRegion();
  int corners[3];
  if (region && IsCard(Data, corners)) {
    auto world = [&](int corner) {
      const TPoint3D& p = vertices[static_cast<std::size_t>(corners[corner])].Position;
      return glm::vec3(Model * glm::vec4(p.X, p.Y, p.Z, 1.0f));
    };
    const glm::vec3 origin = world(0), alongU = world(1) - origin, alongV = world(2) - origin;
    for (glm::vec2 uv : *region) fVertices.push_back({origin + uv.x * alongU + uv.y * alongV, uv, layer, Opacity});
    const auto polygonSize = static_cast<std::uint32_t>(region->size());
    if (polygonSize >= 3) {
      const std::size_t first = fMeshIndices.size();
      fMeshIndices.resize(first + 3 * (polygonSize - 2));
      std::uint32_t* fan = fMeshIndices.data() + first;
      for (std::uint32_t i = 2; i < polygonSize; ++i, fan += 3) {
        fan[0] = 0;
        fan[1] = i - 1;
        fan[2] = i;
      }
    }
  } else {
    for (const TVertex& v : vertices) {
      const glm::vec4 world = Model * glm::vec4(v.Position.X, v.Position.Y, v.Position.Z, 1.0f);
      fVertices.push_back({glm::vec3(world), {v.TexCoord0.X, v.TexCoord0.Y}, layer, Opacity});
    }
    fMeshIndices.insert(fMeshIndices.end(), indices.begin(), indices.end());
  }
  const auto indexCount = static_cast<std::uint32_t>(fMeshIndices.size()) - firstIndex;
  if (indexCount == 0) return;
  fOrder.push_back(std::uint64_t{Orderable(depth)} << 32U | fItems.size());
  fItems.push_back({firstVertex, firstIndex, indexCount});
}

void TContext3D::EndScene() {
  SortByUpperHalf(fOrder, fOrderScratch);
  fIndices.resize(fMeshIndices.size());
  std::uint32_t* out = fIndices.data();
  for (std::uint64_t key : fOrder) {
    const TItem& item = fItems[key & 0xFFFFFFFFU];
    for (std::uint32_t i = 0; i < item.IndexCount; ++i) *out++ = item.FirstVertex + fMeshIndices[item.FirstIndex + i];
  }
}

}  // namespace framework
