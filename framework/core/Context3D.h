// Records what the meshes of one painted frame draw, ready for the device to submit in one go.
//
// Every mesh is drawn see-through: blended over what lies behind, both faces, no depth test.
// With no depth test, nearer must be drawn later, so EndScene orders the meshes from the
// farthest to the nearest by the camera depth of their centres; meshes at equal depth keep the
// order in which they were drawn, so the picture never flickers between frames.
//
// A card (see CardHulls.h) is recorded as the hull of what its texture can show at the mip
// levels the card can be sampled at this frame, rather than as its whole square: the rasteriser
// fills whole blocks of pixels, and a clear fragment costs it nearly what a drawn one does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/Frame.h"

namespace framework {

class TCardHulls;
class TMaterialSource;
class TMeshData;

class TContext3D {
 public:
  // PixelSize: the viewport's size in pixels as it will be drawn, which decides how much of each
  // card's texture can show; with none, cards are recorded whole.
  void BeginScene(const glm::mat4& View, const glm::mat4& Projection, glm::vec2 PixelSize = {});
  // Takes the mesh's vertices as they are now, so it may change them right after.
  void DrawMesh(const glm::mat4& Model, const TMeshData& Data, const TMaterialSource* Material, float Opacity);
  void EndScene();

  const glm::mat4& View() const { return fView; }
  const glm::mat4& Projection() const { return fProjection; }
  const std::vector<TSceneVertex>& Vertices() const { return fVertices; }
  // Triangles in drawing order, far to near.
  const std::vector<std::uint32_t>& Indices() const { return fIndices; }
  // The materials of the frame, in the order first drawn; a vertex's Layer indexes them.
  const std::vector<const TMaterialSource*>& Materials() const { return fMaterials; }

  // Off: cards are recorded whole, as any other mesh; the same picture, for measuring against.
  bool TrimCards() const { return fTrimCards; }
  void SetTrimCards(bool Value) { fTrimCards = Value; }

 private:
  struct TItem {
    std::uint32_t FirstVertex;
    std::uint32_t FirstIndex;
    std::uint32_t IndexCount;
  };

  struct THulls {
    const TMaterialSource* Material;
    std::uint64_t Version;
    std::shared_ptr<const TCardHulls> Hulls;  // shared by copies of a recording
    bool Drawn;                               // in this frame
  };

  float Layer(const TMaterialSource* Material);
  // The hulls of Material's texture, made the first time it is drawn or after it changes.
  const TCardHulls& HullsOf(const TMaterialSource& Material);
  // Records a card as a shape of its hulls; false when it must be drawn whole.
  bool DrawCard(const glm::mat4& Model, const TMeshData& Data, const TMaterialSource* Material, float Layer,
                float Opacity);

  glm::mat4 fView{1.0f};
  glm::mat4 fProjection{1.0f};
  glm::mat4 fViewProjection{1.0f};
  glm::vec2 fPixelSize{0.0f};
  bool fTrimCards = true;
  std::vector<THulls> fHulls;
  std::vector<TSceneVertex> fVertices;
  std::vector<std::uint32_t> fMeshIndices;  // per item, relative to its first vertex
  std::vector<std::uint32_t> fIndices;
  std::vector<TItem> fItems;
  // Per item: its eye-space depth made orderable as an integer, above its index. Sorting
  // these by their depth half, stably, orders far to near with ties in drawing order.
  std::vector<std::uint64_t> fOrder;
  std::vector<std::uint64_t> fOrderScratch;
  std::vector<const TMaterialSource*> fMaterials;
};

}  // namespace framework
