// What the benches that draw the meadow take: how many frames, how many cards, which seed.
//
//   NAME [--frames N] [--blades N] [--seed N]
#pragma once

struct TMeadowBenchOptions {
  int Frames = 1000;
  int Blades = 600;
  unsigned long long Seed = 42;
};

// The options of the bench Name, starting from Defaults; a bad one ends it with its usage and
// status 2.
TMeadowBenchOptions ParseMeadowBenchOptions(const char* Name, TMeadowBenchOptions Defaults, int argc, char** argv);
