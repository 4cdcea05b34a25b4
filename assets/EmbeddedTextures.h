#pragma once

#include <cstdint>
#include <span>

// The shipped plant textures, as the bytes of their PNG files, compiled into
// the program so it needs no asset files beside it at run time.
namespace sylvaro::assets {

std::span<const std::uint8_t> GrassTuftPng();
std::span<const std::uint8_t> FloweringPlantPng();

}  // namespace sylvaro::assets
