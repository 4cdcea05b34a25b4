// A linked GLSL program, released with its owner.
#pragma once

#include "device/gl/GlApi.h"

#include "device/gl/GlObject.h"

namespace framework {

class ShaderProgram {
 public:
  // Throws DeviceError with the compiler's log when a stage does not compile or link. Debuggers
  // see the program as "Name program", its stages as "Name vertex shader" and "Name fragment shader".
  ShaderProgram(const char* Name, const char* VertexSource, const char* FragmentSource);
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void Use() const { glUseProgram(fProgram.Name()); }
  GLint Uniform(const char* Name) const { return glGetUniformLocation(fProgram.Name(), Name); }

 private:
  GlProgram fProgram;
};

}  // namespace framework
