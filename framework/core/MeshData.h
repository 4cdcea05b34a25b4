// Vertex and index data of a mesh, with the textual list setters that stored descriptions use.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/Types.h"

namespace framework {

struct TVertex {
  TPoint3D Position;
  TPointF TexCoord0;
};

class TVertexBuffer {
 public:
  int Length() const { return static_cast<int>(fVertices.size()); }
  void SetLength(int Value) { fVertices.resize(static_cast<std::size_t>(Value)); }

  // Write access in place: nothing is notified and the mesh's bounding box is not refreshed.
  TPoint3D* GetVerticesPtr(int Index) { return &fVertices.at(static_cast<std::size_t>(Index)).Position; }
  TPointF* GetTexCoord0Ptr(int Index) { return &fVertices.at(static_cast<std::size_t>(Index)).TexCoord0; }

  const TPoint3D& Vertices(int Index) const { return fVertices.at(static_cast<std::size_t>(Index)).Position; }
  const TPointF& TexCoord0(int Index) const { return fVertices.at(static_cast<std::size_t>(Index)).TexCoord0; }
  const std::vector<TVertex>& Data() const { return fVertices; }

 private:
  std::vector<TVertex> fVertices;
};

class TIndexBuffer {
 public:
  int Length() const { return static_cast<int>(fIndices.size()); }
  std::uint32_t Indices(int Index) const { return fIndices.at(static_cast<std::size_t>(Index)); }
  const std::vector<std::uint32_t>& Data() const { return fIndices; }
  void Assign(std::vector<std::uint32_t> Value) { fIndices = std::move(Value); }

 private:
  std::vector<std::uint32_t> fIndices;
};

struct TBoundingBox {
  TPoint3D Low;
  TPoint3D High;
};

class TMeshData {
 public:
  TVertexBuffer& VertexBuffer() { return fVertexBuffer; }
  const TVertexBuffer& VertexBuffer() const { return fVertexBuffer; }
  const TIndexBuffer& IndexBuffer() const { return fIndexBuffer; }

  // Empties vertices and indices; the bounding box is taken afresh when next needed.
  void Clear();

  // Lists of numbers written with a decimal point, separated by spaces or commas (a run of
  // separators counts as one). Points takes them three at a time, TexCoordinates two at a time,
  // TriangleIndices one vertex index each, three per triangle. Each setter sizes its buffer to
  // what it read. Malformed text throws std::invalid_argument and leaves the data as it was.
  void SetPoints(std::string_view Text);
  void SetTexCoordinates(std::string_view Text);
  void SetTriangleIndices(std::string_view Text);

  // Taken from the vertices the first time it is asked for after Clear, SetPoints or
  // SetTexCoordinates, then kept: vertices written in place through GetVerticesPtr do not move it.
  const TBoundingBox& BoundingBox() const;

  // Declared by a mesh with a card's layout: four corners at texture coordinates (0,0), (1,0),
  // (0,1), (1,1), drawn as the triangles 0 1 2 and 2 1 3, which a scene may then draw as the hull
  // of what its texture shows (CardHulls.h). Clear takes it back.
  bool DrawnAsCard() const { return fDrawnAsCard; }
  void SetDrawnAsCard(bool Value) { fDrawnAsCard = Value; }

  std::function<void()> OnChanged;

 private:
  void Changed();

  TVertexBuffer fVertexBuffer;
  TIndexBuffer fIndexBuffer;
  mutable TBoundingBox fBoundingBox;
  mutable bool fBoundingBoxStale = true;
  bool fDrawnAsCard = false;
};

}  // namespace framework
