// Cards drawn as hulls, on the machine's OpenGL: the picture they make against the whole quads',
// and the level bound the hulls are chosen by against the level the driver itself samples at.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/CardHulls.h"
#include "core/CardLevel.h"
#include "core/FrameRecorder.h"
#include "device/gl/GlContext.h"
#include "device/gl/GlObject.h"
#include "device/gl/GlRenderer.h"
#include "device/gl/GlShaderProgram.h"
#include "principale.h"

using namespace framework;
using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The meadow of the picture in the README, stepped a quarter of a second a frame so that a few
// dozen frames see it glide, turn and sway through much of its range.
struct TMeadow {
  explicit TMeadow(bool trimmed) {
    Window.SetSeed(21);
    Window.AfterConstruction();
    Window.Viewport3D->Context().SetTrimCards(trimmed);
  }
  void Step() { Window.AnimationClock().Tick(250ms); }
  TfPrincipale Window{nullptr};
};

class CardHullsRenderTest : public testing::Test {
 protected:
  GlRenderer fRenderer{std::make_unique<OffscreenGlContext>()};
};

}  // namespace

// Trimming spares the rasteriser the clear corners of every card and nothing else: the picture
// may move by a rounding step where a texture coordinate is interpolated across other triangles,
// by two where both of the levels it blends do, and by more at no more than a pixel a frame. A
// hull that leaves out where a multisample reaches already shows as half as many again.
TEST_F(CardHullsRenderTest, TheMeadowLooksTheSameDrawnAsHullsAsDrawnAsWholeQuads) {
  constexpr int kFrames = 24;
  TMeadow trimmed(true);
  TMeadow whole(false);
  TFrameRecorder recorder;
  int worst = 0;
  int farApart = 0;
  for (int f = 0; f < kFrames; ++f) {
    const std::size_t trimmedIndices = [&] {
      const TFrame& frame = recorder.Record(trimmed.Window, {kWidth, kHeight});
      EXPECT_TRUE(fRenderer.Draw(frame));
      return trimmed.Window.Viewport3D->Context().Indices().size();
    }();
    const TBitmap seen = fRenderer.ReadPixels();
    ASSERT_TRUE(fRenderer.Draw(recorder.Record(whole.Window, {kWidth, kHeight})));
    const TBitmap expected = fRenderer.ReadPixels();
    EXPECT_GT(trimmedIndices, whole.Window.Viewport3D->Context().Indices().size()) << "cards are drawn as hulls";

    int apart = 0;
    for (std::size_t i = 0; i < seen.Pixels.size(); i += 4) {
      int most = 0;
      for (std::size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(seen.Pixels[i + c] - expected.Pixels[i + c]));
      worst = std::max(worst, most);
      apart += most > 1 ? 1 : 0;
      farApart += most > 2 ? 1 : 0;
    }
    EXPECT_LE(apart, 12) << "pixels more than 1/255 apart in frame " << f;
    trimmed.Step();
    whole.Step();
  }
  EXPECT_LE(farApart, kFrames) << "pixels more than 2/255 apart";
  EXPECT_LE(worst, 8) << "the most any pixel moved, in 255ths";
}

// The driver's own level of detail, textureQueryLod, at every pixel of every card of the meadow
// that is drawn as a hull, through a few dozen frames (some fourteen thousand cards), against
// the bound the card's hull is chosen by: the bound must never be below it. Cards bound above
// the last bucket are drawn whole, so what the driver samples them at does not matter (seen
// nearly edge on, a quad's step from pixel to pixel can far exceed what its derivatives say).
TEST_F(CardHullsRenderTest, NoCardIsSampledAboveItsLevelBound) {
  if (!epoxy_has_gl_extension("GL_ARB_texture_query_lod"))
    GTEST_SKIP() << "this context cannot tell the level it samples at";
  const char* vertexSource = R"(
    uniform mat4 uViewProjection;
    layout(location = 0) in vec3 aPosition;
    layout(location = 1) in vec2 aTexCoord;
    layout(location = 2) in float aBound;
    out vec2 vTexCoord;
    flat out float vBound;
    void main() {
      gl_Position = uViewProjection * vec4(aPosition, 1.0);
      vTexCoord = aTexCoord;
      vBound = aBound;
    })";
  const char* fragmentSource = R"(
    #extension GL_ARB_texture_query_lod : enable
    uniform sampler2D uTexture;
    in vec2 vTexCoord;
    flat in float vBound;
    out vec4 excess;
    void main() { excess = vec4(textureQueryLOD(uTexture, vTexCoord).y - vBound, 0.0, 0.0, 1.0); }
  )";
  GlShaderProgram program("level", vertexSource, fragmentSource);

  // A 128 × 128 mipmapped texture as the meadow's: the level depends on its size alone.
  GlTexture texture("level texture", GL_TEXTURE_2D);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 128, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  GlRenderbuffer excess("level excess");
  glRenderbufferStorage(GL_RENDERBUFFER, GL_R32F, kWidth, kHeight);
  GlFramebuffer target("level target");
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, excess.Name());
  ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  GlVertexArray vertexArray("level vertex array");
  GlBuffer buffer("level vertices", GL_ARRAY_BUFFER);
  struct TVertex {
    glm::vec3 Position;
    glm::vec2 TexCoord;
    float Bound;
  };
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TVertex), nullptr);
  glVertexAttribPointer(
      1, 2, GL_FLOAT, GL_FALSE, sizeof(TVertex),
      reinterpret_cast<const void*>(offsetof(TVertex, TexCoord)));  // NOLINT(performance-no-int-to-ptr)
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(TVertex),
                        reinterpret_cast<const void*>(offsetof(TVertex, Bound)));  // NOLINT(performance-no-int-to-ptr)

  TMeadow meadow(false);  // whole quads: the level is checked over the whole of every card
  const TContext3D& scene = meadow.Window.Viewport3D->Context();
  TFrameRecorder recorder;
  float worst = -1000;
  int cards = 0;
  for (int f = 0; f < 24; ++f) {
    recorder.Record(meadow.Window, {kWidth, kHeight});
    const glm::mat4 viewProjection = scene.Projection() * scene.View();
    std::vector<TVertex> triangles;
    // A whole card is four vertices in a row, as it was drawn.
    for (std::size_t first = 0; first + 4 <= scene.Vertices().size(); first += 4) {
      glm::vec3 corners[4];
      for (std::size_t i = 0; i < 4; ++i) corners[i] = scene.Vertices()[first + i].Position;
      const float bound = CardLevelBound(corners, viewProjection, {kWidth, kHeight}, {128, 128});
      if (!(bound <= static_cast<float>(TCardHulls::kLastBucket))) continue;
      for (std::size_t i : {0U, 1U, 2U, 2U, 1U, 3U})
        triangles.push_back({corners[i], scene.Vertices()[first + i].TexCoord, bound});
      ++cards;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.Name());
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(-1000, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendEquation(GL_MAX);
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.Name());
    glBindVertexArray(vertexArray.Name());
    glBindBuffer(GL_ARRAY_BUFFER, buffer.Name());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(TVertex)), triangles.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
    glBlendEquation(GL_FUNC_ADD);
    glDisable(GL_BLEND);
    std::vector<float> excesses(static_cast<std::size_t>(kWidth) * kHeight);
    glReadPixels(0, 0, kWidth, kHeight, GL_RED, GL_FLOAT, excesses.data());
    worst = std::max(worst, *std::max_element(excesses.begin(), excesses.end()));
    meadow.Step();
  }
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_GT(cards, 10000) << "cards drawn as hulls";
  EXPECT_LE(worst, 0.0f) << "the driver sampled a card this far above its bound";
  RecordProperty("LargestLevelOverBound", std::to_string(worst));
  std::printf("driver's level minus the bound, at most: %.4f\n", static_cast<double>(worst));
}
