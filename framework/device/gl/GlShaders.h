// The GLSL of every shader stage, one file each in framework/device/shaders, compiled into the
// program at build time (framework/device/CMakeLists.txt) so that it needs no file beside it.
#pragma once

namespace framework::shaders {

// A triangle over the whole target, from the vertex index alone, for passes that shade every pixel.
extern const char* const kFullTargetVertex;
// A form's gradient fill, over a full-target triangle.
extern const char* const kGradientFragment;
// The cards of a scene, all in one draw.
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
// A viewport's layer laid over the frame, over a full-target triangle.
extern const char* const kCompositeFragment;

}  // namespace framework::shaders
