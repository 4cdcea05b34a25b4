/*
 * Builds a GLSL program out of a vertex and a fragment source. Each goes through Compile behind a
 * shared preamble, and the two results are then attached and linked. A failure at either step
 * throws DeviceError with the driver's log, so a constructed object holds a linked program.
 */
#include "device/gl/GlShaderProgram.h"

#include <string>

#include "device/DeviceError.h"
#include "device/gl/GlDriver.h"

namespace framework {

namespace {
GlShader Compile(const std::string& name, GLenum stage, const char* source) {
  GlShader shader(name + (stage == GL_VERTEX_SHADER ? " vertex shader" : " fragment shader"), stage);
  const char* const parts[] = {gl_driver::kShaderPreamble, source};
  glShaderSource(shader.Name(), 2, parts, nullptr);
  glCompileShader(shader.Name());
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.Name(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zeroed, so that it reads as an empty string should the driver write nothing; a longer log is
    // cut to 1023 characters.
    char log[1024] = {};
    glGetShaderInfoLog(shader.Name(), sizeof log, nullptr, log);
    throw DeviceError("shader " + name + " does not compile: " + log);
  }
  return shader;
}
}  // namespace

// The stages' handles go at the end, once linked: attached, they live on as long as the program.
GlShaderProgram::GlShaderProgram(const char* Name, const char* VertexSource, const char* FragmentSource) {
  const GlShader vertex = Compile(Name, GL_VERTEX_SHADER, VertexSource);
  const GlShader fragment = Compile(Name, GL_FRAGMENT_SHADER, FragmentSource);
  // Made only after both stages compile, so a bad source creates no program.
  fProgram = GlProgram(std::string(Name) + " program");
  glAttachShader(fProgram.Name(), vertex.Name());
  glAttachShader(fProgram.Name(), fragment.Name());
  glLinkProgram(fProgram.Name());
  GLint ok = GL_FALSE;
  glGetProgramiv(fProgram.Name(), GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(fProgram.Name(), sizeof log, nullptr, log);
    throw DeviceError(std::string("shader ") + Name + " does not link: " + log);
  }
}

}  // namespace framework
