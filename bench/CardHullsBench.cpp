// Cards drawn as hulls against whole quads, frame for frame in one process: two meadows of one
// seed stepped together, one trimmed, one not, each frame of the one drawn and timed right after
// the same frame of the other, so that both see the same load on a shared machine. Each draws
// with its own materials, so every frame uploads its textures anew in both.
//
//   card_hulls_bench [--frames N] [--blades N] [--seed N]
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

#include "MeadowBenchOptions.h"
#include "core/FrameRecorder.h"
#include "core/FrameStats.h"
#include "device/gl/GlContext.h"
#include "device/gl/GlRenderer.h"
#include "principale.h"

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr auto kTick = std::chrono::milliseconds(10);

struct TMeadow {
  TMeadow(const TMeadowBenchOptions& Options, bool Trimmed) {
    Window.SetSeed(Options.Seed);
    Window.SetBladeCount(Options.Blades);
    Window.AfterConstruction();
    Window.Viewport3D->Context().SetTrimCards(Trimmed);
  }
  TfPrincipale Window{nullptr};
  framework::TFrameRecorder Recorder;
  framework::TFrameStats Times;
};

// One frame as the program draws it: the scene's work, then the device's, finished.
void DrawFrame(framework::TRenderer& Renderer, TMeadow& Meadow, bool First) {
  if (!First) Meadow.Window.AnimationClock().Tick(kTick);
  const auto start = TClock::now();
  Renderer.Draw(Meadow.Recorder.Record(Meadow.Window, Renderer.FrameSize({kWidth, kHeight})));
  Renderer.Finish();
  Meadow.Times.Add(std::chrono::duration<double, std::milli>(TClock::now() - start).count());
}

}  // namespace

int main(int argc, char** argv) {
  const TMeadowBenchOptions options = ParseMeadowBenchOptions("card_hulls_bench", {.Frames = 1000}, argc, argv);
  try {
    framework::GlRenderer renderer(std::make_unique<framework::OffscreenGlContext>());
    TMeadow hulls(options, true);
    TMeadow quads(options, false);
    for (int i = 0; i < options.Frames; ++i) {
      // Which goes first alternates, so that neither always follows the other's upload.
      TMeadow& first = i % 2 == 0 ? hulls : quads;
      TMeadow& second = i % 2 == 0 ? quads : hulls;
      DrawFrame(renderer, first, i == 0);
      DrawFrame(renderer, second, i == 0);
    }
    if (renderer.Errors().Count() > 0) {
      std::fprintf(stderr, "card_hulls_bench: the device reported OpenGL errors\n");
      return 1;
    }
    std::printf("%d frames of %d cards at %dx%d, %d× MSAA, each way\n", options.Frames, options.Blades, kWidth, kHeight,
                renderer.Samples());
    for (auto [label, meadow] : {std::pair{"hulls", &hulls}, std::pair{"quads", &quads}})
      std::printf("%-6s median %.3f ms  p95 %.3f ms\n", label, meadow->Times.Percentile(0.5),
                  meadow->Times.Percentile(0.95));
    std::printf("quads / hulls  %.3f\n", quads.Times.Percentile(0.5) / hulls.Times.Percentile(0.5));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "card_hulls_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
