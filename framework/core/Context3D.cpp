#include "framework/core/Context3D.h"

#include <algorithm>

#include "framework/core/MeshData.h"

namespace framework {

// Buffers are cleared, never released, so a steady scene records its frames without allocating.
void TContext3D::BeginScene(const glm::mat4& View, const glm::mat4& Projection) {
  fView = View;
  fProjection = Projection;
  fVertices.clear();
  fMeshIndices.clear();
  fIndices.clear();
  fItems.clear();
}

float TContext3D::Layer(const TMaterialSource* Material) {
  auto it = std::ranges::find(fMaterials, Material);
  if (it == fMaterials.end()) it = fMaterials.insert(fMaterials.end(), Material);
  return static_cast<float>(it - fMaterials.begin());
}

void TContext3D::DrawMesh(const glm::mat4& Model, const TMeshData& Data, const TMaterialSource* Material,
                          float Opacity) {
  const auto& vertices = Data.VertexBuffer().Data();
  const auto& indices = Data.IndexBuffer().Data();
  if (!Material || indices.empty()) return;
  // Indices are checked when set, but the points may have been replaced by fewer since.
  if (*std::ranges::max_element(indices) >= vertices.size()) return;

  const TBoundingBox& box = Data.BoundingBox();
  glm::vec3 centre{(box.Low.X + box.High.X) / 2, (box.Low.Y + box.High.Y) / 2, (box.Low.Z + box.High.Z) / 2};
  float depth = (fView * Model * glm::vec4(centre, 1.0f)).z;

  fItems.push_back({depth, static_cast<std::uint32_t>(fItems.size()), static_cast<std::uint32_t>(fVertices.size()),
                    static_cast<std::uint32_t>(fMeshIndices.size()), static_cast<std::uint32_t>(indices.size())});
  float layer = Layer(Material);
  for (const TVertex& v : vertices) {
    glm::vec4 world = Model * glm::vec4(v.Position.X, v.Position.Y, v.Position.Z, 1.0f);
    fVertices.push_back({glm::vec3(world), {v.TexCoord0.X, v.TexCoord0.Y}, layer, Opacity});
  }
  fMeshIndices.insert(fMeshIndices.end(), indices.begin(), indices.end());
}

void TContext3D::EndScene() {
  std::ranges::sort(fItems, [](const TItem& a, const TItem& b) {
    return a.Depth != b.Depth ? a.Depth < b.Depth : a.Sequence < b.Sequence;
  });
  for (const TItem& item : fItems)
    for (std::uint32_t i = 0; i < item.IndexCount; ++i)
      fIndices.push_back(item.FirstVertex + fMeshIndices[item.FirstIndex + i]);
}

}  // namespace framework
