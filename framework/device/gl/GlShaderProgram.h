// A linked GLSL program, released with its owner.
#pragma once

#include "device/gl/GlApi.h"

#include "device/gl/GlObject.h"

namespace framework {

class GlShaderProgram {
 public:
  // Throws DeviceError with the compiler's log when a stage does not compile or link. Debuggers
  // see the program as "Name program", its stages as "Name vertex shader" and "Name fragment shader".
  GlShaderProgram(const char* Name, const char* VertexSource, const char* FragmentSource);
  GlShaderProgram(const GlShaderProgram&) = delete;
  GlShaderProgram& operator=(const GlShaderProgram&) = delete;

  void Use() const { glUseProgram(fProgram.Name()); }
  GLint Uniform(const char* Name) const { return glGetUniformLocation(fProgram.Name(), Name); }

 private:
  GlProgram fProgram;
};

}  // namespace framework
