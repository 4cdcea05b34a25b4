#include "core/Context3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/CardHulls.h"
#include "core/CardLevel.h"
#include "core/MaterialSource.h"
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
void TContext3D::BeginScene(const glm::mat4& View, const glm::mat4& Projection, glm::vec2 PixelSize) {
  fView = View;
  fProjection = Projection;
  fViewProjection = Projection * View;
  fPixelSize = PixelSize;
  // Hulls of textures the last frame did not draw are let go.
  std::erase_if(fHulls, [](const THulls& hulls) { return !hulls.Drawn; });
  for (THulls& hulls : fHulls) hulls.Drawn = false;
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
  const auto firstVertex = static_cast<std::uint32_t>(fVertices.size());
  const auto firstIndex = static_cast<std::uint32_t>(fMeshIndices.size());
  const float layer = Layer(Material);
  if (DrawCard(Model, Data, Material, layer, Opacity)) {
    fItems.push_back({firstVertex, firstIndex, static_cast<std::uint32_t>(fMeshIndices.size()) - firstIndex});
    return;
  }
  fItems.push_back({firstVertex, firstIndex, static_cast<std::uint32_t>(indices.size())});
  for (const TVertex& v : vertices) {
    const glm::vec4 world = Model * glm::vec4(v.Position.X, v.Position.Y, v.Position.Z, 1.0f);
    fVertices.push_back({glm::vec3(world), {v.TexCoord0.X, v.TexCoord0.Y}, layer, Opacity});
  }
  fMeshIndices.insert(fMeshIndices.end(), indices.begin(), indices.end());
}

const TCardHulls& TContext3D::HullsOf(const TMaterialSource& Material) {
  auto it =
      std::find_if(fHulls.begin(), fHulls.end(), [&](const THulls& hulls) { return hulls.Material == &Material; });
  if (it == fHulls.end()) it = fHulls.insert(fHulls.end(), {&Material, 0, nullptr, false});
  if (!it->Hulls || it->Version != Material.Version()) {
    const auto* texture = dynamic_cast<const TTextureMaterialSource*>(&Material);
    it->Hulls = std::make_shared<const TCardHulls>(texture ? texture->Texture() : TBitmap{});
    it->Version = Material.Version();
  }
  it->Drawn = true;
  return *it->Hulls;
}

bool TContext3D::DrawCard(const glm::mat4& Model, const TMeshData& Data, const TMaterialSource* Material, float Layer,
                          float Opacity) {
  const bool sized = fPixelSize.x > 0 && fPixelSize.y > 0 && std::isfinite(fPixelSize.x * fPixelSize.y);
  if (!fTrimCards || !sized || !Data.DrawnAsCard()) return false;
  const TCardHulls& hulls = HullsOf(*Material);
  if (!hulls.Shaped()) return false;
  const auto& vertices = Data.VertexBuffer().Data();
  glm::vec3 corners[4];
  for (std::size_t i = 0; i < 4; ++i)
    corners[i] =
        glm::vec3(Model * glm::vec4(vertices[i].Position.X, vertices[i].Position.Y, vertices[i].Position.Z, 1));
  const TBitmap& texture = static_cast<const TTextureMaterialSource*>(Material)->Texture();
  const float level = CardLevelBound(corners, fViewProjection, fPixelSize,
                                     {static_cast<float>(texture.Width), static_cast<float>(texture.Height)});
  const TCardShape* shape = hulls.ForLevel(level);
  if (!shape) return false;
  for (std::size_t i = 0; i < shape->TexCoords.size(); ++i) {
    const glm::vec4 w = shape->Weights[i];
    const glm::vec3 world = w.x * corners[0] + w.y * corners[1] + w.z * corners[2] + w.w * corners[3];
    fVertices.push_back({world, shape->TexCoords[i], Layer, Opacity});
  }
  fMeshIndices.insert(fMeshIndices.end(), shape->Indices.begin(), shape->Indices.end());
  return true;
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
