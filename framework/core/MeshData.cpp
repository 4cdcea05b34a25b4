/*
 * Parses textual lists into a mesh's vertex and index buffers and works out the bounding box on
 * demand. Each setter parses and checks its whole list before it touches a buffer, which is why a
 * throw leaves the data as it was. Points and texture coordinates share one vertex array, so
 * either setter resizes it for both. Indices are checked against that array, so the vertices have
 * to be there first.
 */
#include "core/MeshData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/FloatChars.h"

namespace framework {

namespace {

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n'; }

// Splits a textual list into its items; a run of separators counts as one.
std::vector<std::string_view> Items(std::string_view text) {
  std::vector<std::string_view> items;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    // Separators at the end of the text leave an empty stretch here, which is no item.
    if (i > start) items.push_back(text.substr(start, i - start));
  }
  return items;
}

[[noreturn]] void Malformed(std::string_view list, std::string_view why) {
  throw std::invalid_argument(std::string(list) + ": " + std::string(why));
}

[[noreturn]] void MalformedItem(std::string_view list, std::string_view item, std::string_view why) {
  std::string message = "\"";
  message.append(item).append("\" ").append(why);
  Malformed(list, message);
}

// Reads the list as finite numbers whose count must be a multiple of group: 7 numbers in groups of
// 3 leave one over and throw, while an empty text gives an empty list.
std::vector<float> ParseFloats(std::string_view list, std::string_view text, std::size_t group) {
  std::vector<float> values;
  for (std::string_view item : Items(text)) {
    float value = 0;
    const char* end = item.data() + item.size();
    // from_chars takes no leading '+', which hand-written lists may carry.
    const char* first = item.data() + (item.size() > 1 && item[0] == '+' ? 1 : 0);
    auto [ptr, ec] = FloatFromChars(first, end, value);
    // The ptr check refuses an item that is a number only at its start, such as 1.5x; isfinite
    // refuses inf and nan, which from_chars accepts.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) MalformedItem(list, item, "is not a finite number");
    values.push_back(value);
  }
  if (values.size() % group != 0)
    Malformed(list, std::to_string(values.size()) + " numbers do not make whole groups of " + std::to_string(group));
  return values;
}

}  // namespace

void TMeshData::Clear() {
  fVertexBuffer.SetLength(0);
  fIndexBuffer.Assign({});
  fBoundingBoxStale = true;
  fDrawnAsCard = false;
  Changed();
}

void TMeshData::SetPoints(std::string_view Text) {
  std::vector<float> values = ParseFloats("Points", Text, 3);
  // Resizing keeps the texture coordinates of the vertices that remain; added vertices start with
  // zero ones.
  fVertexBuffer.SetLength(static_cast<int>(values.size() / 3));
  for (int i = 0; i < fVertexBuffer.Length(); ++i) {
    const float* xyz = &values[3 * static_cast<std::size_t>(i)];
    *fVertexBuffer.GetVerticesPtr(i) = {xyz[0], xyz[1], xyz[2]};
  }
  fBoundingBoxStale = true;
  Changed();
}

void TMeshData::SetTexCoordinates(std::string_view Text) {
  std::vector<float> values = ParseFloats("TexCoordinates", Text, 2);
  fVertexBuffer.SetLength(static_cast<int>(values.size() / 2));
  for (int i = 0; i < fVertexBuffer.Length(); ++i) {
    const float* uv = &values[2 * static_cast<std::size_t>(i)];
    *fVertexBuffer.GetTexCoord0Ptr(i) = {uv[0], uv[1]};
  }
  fBoundingBoxStale = true;  // the buffer may have gained vertices at the origin or lost some
  Changed();
}

void TMeshData::SetTriangleIndices(std::string_view Text) {
  std::vector<std::uint32_t> indices;
  for (std::string_view item : Items(Text)) {
    std::uint32_t index = 0;
    // Reading into an unsigned type makes from_chars refuse a minus sign, so -1 is an error rather
    // than a huge index.
    auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), index);
    if (ec != std::errc() || ptr != item.data() + item.size())
      MalformedItem("TriangleIndices", item, "is not a vertex index");
    // With 4 vertices, 3 is the highest index accepted.
    if (index >= static_cast<std::uint32_t>(fVertexBuffer.Length()))
      MalformedItem("TriangleIndices", item, "is past the last vertex");
    indices.push_back(index);
  }
  if (indices.size() % 3 != 0)
    Malformed("TriangleIndices", std::to_string(indices.size()) + " indices do not make whole triangles");
  fIndexBuffer.Assign(std::move(indices));
  Changed();
}

const TBoundingBox& TMeshData::BoundingBox() const {
  if (fBoundingBoxStale) {
    const auto& vertices = fVertexBuffer.Data();
    fBoundingBox = {};
    if (!vertices.empty()) {
      // Starts from the first vertex, not from the zero box, which would stretch the result to the
      // origin for a mesh lying away from it.
      fBoundingBox = {vertices[0].Position, vertices[0].Position};
      for (const TVertex& v : vertices) {
        fBoundingBox.Low = {std::min(fBoundingBox.Low.X, v.Position.X), std::min(fBoundingBox.Low.Y, v.Position.Y),
                            std::min(fBoundingBox.Low.Z, v.Position.Z)};
        fBoundingBox.High = {std::max(fBoundingBox.High.X, v.Position.X), std::max(fBoundingBox.High.Y, v.Position.Y),
                             std::max(fBoundingBox.High.Z, v.Position.Z)};
      }
    }
    fBoundingBoxStale = false;
  }
  return fBoundingBox;
}

void TMeshData::Changed() {
  // Calling an empty std::function would throw, and a mesh's data may have no listener.
  if (OnChanged) OnChanged();
}

}  // namespace framework
