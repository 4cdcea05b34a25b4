// A linked GLSL program, released with its owner.
#pragma once

#include <epoxy/gl.h>

namespace framework {

// A triangle that covers the whole target (the whole GL viewport), made from the vertex index
// alone: drawn as three vertices with no buffer, for passes that shade every pixel.
extern const char* const kFullTargetVertexShader;

class ShaderProgram {
 public:
  // Throws DeviceError with the compiler's log when a stage does not compile or link.
  ShaderProgram(const char* Name, const char* VertexSource, const char* FragmentSource);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void Use() const { glUseProgram(fProgram); }
  GLint Uniform(const char* Name) const { return glGetUniformLocation(fProgram, Name); }

 private:
  GLuint fProgram = 0;
};

}  // namespace framework
