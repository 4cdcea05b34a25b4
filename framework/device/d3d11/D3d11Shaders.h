// The Direct3D bytecode of every shader stage, compiled at build time from the HLSL in
// framework/device/shaders (scripts/windows/compile-hlsl.cpp), so that the program needs no
// shader compiler where it runs.
#pragma once

#include <cstddef>

namespace framework::hlsl {

struct TShaderBytecode {
  const unsigned char* Data;
  std::size_t Size;
};

// A triangle over the whole target, from the vertex index alone, for passes that shade every pixel.
extern const TShaderBytecode kFullTargetVertex;
// A form's gradient fill, over a full-target triangle, read from a row of its colours.
extern const TShaderBytecode kGradientPixel;
// The cards of a scene, all in one draw.
extern const TShaderBytecode kSceneVertex;
extern const TShaderBytecode kScenePixel;
// A viewport's layer laid over the frame, over a full-target triangle.
extern const TShaderBytecode kCompositePixel;

}  // namespace framework::hlsl
