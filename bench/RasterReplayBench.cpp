// The raster-only limit. Whole frames (the scene's CPU work, then drawing it) against the same
// frames replayed from their recordings, where the device's drawing is all that is left. Their
// ratio is the most a frame could gain from making the CPU side cost nothing.
//
//   raster_replay_bench [--frames N] [--blades N] [--seed N]
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>

#include "MeadowBenchOptions.h"
#include "core/FrameRecorder.h"
#include "core/FrameStats.h"
#include "device/gl/GlContext.h"
#include "device/gl/GlRenderer.h"
#include "principale.h"

namespace {

using TClock = std::chrono::steady_clock;
using framework::TContext3D;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr auto kTick = std::chrono::milliseconds(10);

// The main window as the program builds it, with its meadow laid out from Seed.
struct TMeadow {
  explicit TMeadow(const TMeadowBenchOptions& Options) {
    Window.SetSeed(Options.Seed);
    Window.SetBladeCount(Options.Blades);
    Window.AfterConstruction();
  }
  TfPrincipale Window{nullptr};
};

template <class Draw>
double TimedMs(framework::TRenderer& renderer, Draw&& drawFrame) {
  const auto start = TClock::now();
  drawFrame();
  // Without waiting for the device, the time would only be that of handing it the work.
  renderer.Finish();
  return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

// Kept as the program's --stats keeps them, so that the figures can be set side by side.
struct TPaired {
  framework::TFrameStats Whole, Replay;
  std::size_t RecordedBytes = 0;
};

// Frame by frame: the whole frame as the program draws it, then the same frame again from a copy
// of the recording the whole frame left behind, with no scene work but the draw. Taking the two in
// turn lets both see the same load on a shared machine, and one recording at a time is all
// the memory it needs; a recording made by another window would point at other materials and
// make the device upload the textures again on every switch.
TPaired Measure(framework::TRenderer& renderer, TfPrincipale& window, int frames) {
  TPaired times;
  framework::TFrameRecorder recorder;
  framework::TFrame replayed;
  TContext3D recorded;
  for (int i = 0; i < frames; ++i) {
    // As the program steps with a fixed tick: the first frame shows the scene as it was built.
    // The tick stays outside the timed span, as it does in the program's own --stats.
    if (i > 0) window.AnimationClock().Tick(kTick);
    times.Whole.Add(TimedMs(renderer, [&] {
      replayed = recorder.Record(window, renderer.FrameSize({kWidth, kHeight}));
      renderer.Draw(replayed);
    }));
    recorded = window.Viewport3D->Context();
    replayed.Scenes.front().Vertices = recorded.Vertices();
    replayed.Scenes.front().Indices = recorded.Indices();
    times.RecordedBytes = std::max(times.RecordedBytes, recorded.Vertices().size() * sizeof(framework::TSceneVertex) +
                                                            recorded.Indices().size() * sizeof(std::uint32_t));
    times.Replay.Add(TimedMs(renderer, [&] { renderer.Draw(replayed); }));
  }
  return times;
}

// The median and the 95th percentile, as the program's --stats takes them.
void PrintFigures(const char* label, framework::TFrameStats& times) {
  std::printf("%-7s median %.3f ms  p95 %.3f ms\n", label, times.Percentile(0.5), times.Percentile(0.95));
}

}  // namespace

int main(int argc, char** argv) {
  const TMeadowBenchOptions options = ParseMeadowBenchOptions("raster_replay_bench", {.Frames = 2000}, argc, argv);
  try {
    framework::GlRenderer renderer(std::make_unique<framework::OffscreenGlContext>());
    TMeadow meadow(options);
    TPaired times = Measure(renderer, meadow.Window, options.Frames);
    if (renderer.Errors().Count() > 0) {
      std::fprintf(stderr, "raster_replay_bench: the device reported OpenGL errors\n");
      return 1;
    }

    std::printf("%d frames of %d cards at %dx%d, %d× MSAA; up to %.2f MB of vertices and indices a frame\n",
                options.Frames, options.Blades, kWidth, kHeight, renderer.Samples(),
                static_cast<double>(times.RecordedBytes) / 1e6);
    PrintFigures("whole", times.Whole);
    PrintFigures("replay", times.Replay);
    std::printf("whole / replay  %.2f\n", times.Whole.Percentile(0.5) / times.Replay.Percentile(0.5));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "raster_replay_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
