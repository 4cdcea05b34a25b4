// The CPU side of one frame, with no device behind it: a clock tick with its animations, then
// the viewport's paint, in which every card draws itself (into the frame recorder) and steps its
// wind, and the recorder orders the cards far to near.
#include <benchmark/benchmark.h>

#include <chrono>

#include "principale.h"

static void FrameCpu(benchmark::State& state) {
  TfPrincipale window(nullptr);
  window.SetBladeCount(static_cast<int>(state.range(0)));
  window.SetSeed(1);
  window.AfterConstruction();
  for (auto _ : state) {
    window.AnimationClock().Tick(std::chrono::milliseconds(10));
    window.Viewport3D->Paint();
    benchmark::DoNotOptimize(window.Viewport3D->Context().Indices().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameCpu)->Arg(600)->Arg(6000)->Arg(60000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
