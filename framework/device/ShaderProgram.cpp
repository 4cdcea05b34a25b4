/*
 * Builds a GL program from two sources by compiling each stage, linking them and turning a failure
 * at either step into a DeviceError that carries the driver's log.
 */
#include "device/ShaderProgram.h"

#include <string>

#include "device/DeviceError.h"

namespace framework {

// Indices 0, 1 and 2 give corners (0,0), (2,0) and (0,2), so positions (-1,-1), (3,-1) and (-1,3).
// Clipping cuts this triangle down to the full square, with no diagonal seam inside it.
const char* const kFullTargetVertexShader = R"(#version 330 core
void main() {
  vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

namespace {
GLuint Compile(const char* name, GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw DeviceError(std::string("shader ") + name + " does not compile: " + log);
  }
  return shader;
}
}  // namespace

ShaderProgram::ShaderProgram(const char* Name, const char* VertexSource, const char* FragmentSource) {
  GLuint vertex = Compile(Name, GL_VERTEX_SHADER, VertexSource);
  GLuint fragment = Compile(Name, GL_FRAGMENT_SHADER, FragmentSource);
  fProgram = glCreateProgram();
  glAttachShader(fProgram, vertex);
  glAttachShader(fProgram, fragment);
  glLinkProgram(fProgram);
  // An attached shader is only marked for deletion here; GL frees it when the program goes.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(fProgram, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(fProgram, sizeof log, nullptr, log);
    // The destructor does not run when a constructor throws, so the program must be released here.
    glDeleteProgram(fProgram);
    throw DeviceError(std::string("shader ") + Name + " does not link: " + log);
  }
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(fProgram); }

}  // namespace framework
