#include "core/Context3D.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/MeshData.h"

namespace framework {

namespace {
// Maps floats onto unsigned integers of the same order.
std::uint32_t Orderable(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return (bits & 0x80000000U) ? ~bits : bits | 0x80000000U;
}

// A stable least-significant-digit radix sort on the upper 32 bits, a byte at a time: linear in
// the number of keys, where a comparison sort of a frame's cards costs several times more. One
// pass counts all four bytes; a byte that every key shares (depths in a frame seldom differ in
// their top byte) needs no pass of its own.
void SortByUpperHalf(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& scratch) {
  if (keys.empty()) return;
  std::size_t counts[4][256] = {};
  for (std::uint64_t key : keys)
    for (unsigned digit = 0; digit < 4; ++digit) ++counts[digit][(key >> (32 + 8 * digit)) & 0xFFU];
  scratch.resize(keys.size());
  for (unsigned digit = 0; digit < 4; ++digit) {
    std::size_t* count = counts[digit];
    if (count[(keys.front() >> (32 + 8 * digit)) & 0xFFU] == keys.size()) continue;
    std::size_t start = 0;
    for (std::size_t value = 0; value < 256; ++value) start += std::exchange(count[value], start);
    for (std::uint64_t key : keys) scratch[count[(key >> (32 + 8 * digit)) & 0xFFU]++] = key;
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
  fMaterials.clear();
}

float TContext3D::Layer(const TMaterialSource* Material) {
  auto it = std::find(fMaterials.begin(), fMaterials.end(), Material);
  if (it == fMaterials.end()) it = fMaterials.insert(fMaterials.end(), Material);
  return static_cast<float>(it - fMaterials.begin());
}

void TContext3D::DrawMesh(const glm::mat4& Model, const TMeshData& Data, const TMaterialSource* Material,
                          float Opacity) {
  const auto& vertices = Data.VertexBuffer().Data();
  const auto& indices = Data.IndexBuffer().Data();
  if (!Material || indices.empty()) return;
  // Indices are checked when set, but the points may have been replaced by fewer since.
  if (*std::max_element(indices.begin(), indices.end()) >= vertices.size()) return;

  const TBoundingBox& box = Data.BoundingBox();
  const glm::vec4 centre{(box.Low.X + box.High.X) / 2, (box.Low.Y + box.High.Y) / 2, (box.Low.Z + box.High.Z) / 2,
                         1.0f};
  const glm::vec4 worldCentre = Model * centre;
  // Eye-space z alone, more negative farther: one row of the view matrix.
  const float depth =
      fView[0][2] * worldCentre.x + fView[1][2] * worldCentre.y + fView[2][2] * worldCentre.z + fView[3][2];
  fOrder.push_back(std::uint64_t{Orderable(depth)} << 32U | fItems.size());
  fItems.push_back({static_cast<std::uint32_t>(fVertices.size()), static_cast<std::uint32_t>(fMeshIndices.size()),
                    static_cast<std::uint32_t>(indices.size())});
  const float layer = Layer(Material);
  for (const TVertex& v : vertices) {
    const glm::vec4 world = Model * glm::vec4(v.Position.X, v.Position.Y, v.Position.Z, 1.0f);
    fVertices.push_back({glm::vec3(world), {v.TexCoord0.X, v.TexCoord0.Y}, layer, Opacity});
  }
  fMeshIndices.insert(fMeshIndices.end(), indices.begin(), indices.end());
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
