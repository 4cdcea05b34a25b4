// The scene's state as JSON, for exact checks of a run and for comparing runs.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

class TfPrincipale;

// Floats are kept as 32-bit floats, so that each is written with just the digits that read
// back to the same value.
using TSceneJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// Blades in creation order; points are the current vertex positions in mesh units.
TSceneJson DumpScene(const TfPrincipale& Window, std::uint64_t Seed, long long Frames);

// The dump as --dump-scene writes it.
std::string SceneDumpText(const TSceneJson& Scene);

// Writes the dump as WriteOutputFile writes any output; throws std::runtime_error on failure.
void WriteSceneDump(const TSceneJson& Scene, const std::string& Path);
