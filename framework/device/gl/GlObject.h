// OpenGL objects held by handles: a handle makes its object, names it for debuggers where the
// context can, and deletes it when the handle goes. Handles move and are never copied.
#pragma once

#include "device/gl/GlApi.h"

#include <string_view>
#include <utility>

namespace framework {

// Whether the context has KHR_debug, in OpenGL 4.3 or as an extension: debug output and names
// for objects.
bool HasKhrDebug();
// Names an object for debuggers (KHR_debug's object label); does nothing where the context cannot.
void LabelGlObject(GLenum Identifier, GLuint Name, std::string_view Label);

template <class Kind>
class GlObject {
 public:
  GlObject() = default;  // holds no object
  // Makes an object and names it Label.
  explicit GlObject(std::string_view Label) : fName(Kind::Make()) { LabelGlObject(Kind::kIdentifier, fName, Label); }
  // The same, for the kinds that are made for a target or a shader stage.
  GlObject(std::string_view Label, GLenum TargetOrStage) : fName(Kind::Make(TargetOrStage)) {
    LabelGlObject(Kind::kIdentifier, fName, Label);
  }
  ~GlObject() {
    if (fName != 0) Kind::Delete(fName);
  }
  GlObject(GlObject&& Other) noexcept : fName(std::exchange(Other.fName, 0)) {}
  GlObject& operator=(GlObject&& Other) noexcept {
    if (this != &Other) {
      if (fName != 0) Kind::Delete(fName);
      fName = std::exchange(Other.fName, 0);
    }
    return *this;
  }

  GLuint Name() const { return fName; }

 private:
  GLuint fName = 0;
};

// The kinds. A name from glGen* becomes an object only when first bound, and only objects take
// a label, so those kinds bind what they make to the target given, where it stays bound.
struct GlBufferKind {
  static constexpr GLenum kIdentifier = GL_BUFFER;
  static GLuint Make(GLenum Target) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(Target, name);
    return name;
  }
  static void Delete(GLuint Name) { glDeleteBuffers(1, &Name); }
};

struct GlVertexArrayKind {
  static constexpr GLenum kIdentifier = GL_VERTEX_ARRAY;
  static GLuint Make() {
    GLuint name = 0;
    glGenVertexArrays(1, &name);
    glBindVertexArray(name);
    return name;
  }
  static void Delete(GLuint Name) { glDeleteVertexArrays(1, &Name); }
};

struct GlTextureKind {
  static constexpr GLenum kIdentifier = GL_TEXTURE;
  static GLuint Make(GLenum Target) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(Target, name);
    return name;
  }
  static void Delete(GLuint Name) { glDeleteTextures(1, &Name); }
};

struct GlFramebufferKind {
  static constexpr GLenum kIdentifier = GL_FRAMEBUFFER;
  static GLuint Make() {
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    glBindFramebuffer(GL_FRAMEBUFFER, name);
    return name;
  }
  static void Delete(GLuint Name) { glDeleteFramebuffers(1, &Name); }
};

struct GlRenderbufferKind {
  static constexpr GLenum kIdentifier = GL_RENDERBUFFER;
  static GLuint Make() {
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    return name;
  }
  static void Delete(GLuint Name) { glDeleteRenderbuffers(1, &Name); }
};

struct GlProgramKind {
  static constexpr GLenum kIdentifier = GL_PROGRAM;
  static GLuint Make() { return glCreateProgram(); }
  static void Delete(GLuint Name) { glDeleteProgram(Name); }
};

struct GlShaderKind {
  static constexpr GLenum kIdentifier = GL_SHADER;
  static GLuint Make(GLenum Stage) { return glCreateShader(Stage); }
  static void Delete(GLuint Name) { glDeleteShader(Name); }
};

using GlBuffer = GlObject<GlBufferKind>;              // GlBuffer(label, target)
using GlVertexArray = GlObject<GlVertexArrayKind>;    // GlVertexArray(label)
using GlTexture = GlObject<GlTextureKind>;            // GlTexture(label, target)
using GlFramebuffer = GlObject<GlFramebufferKind>;    // GlFramebuffer(label), bound to GL_FRAMEBUFFER
using GlRenderbuffer = GlObject<GlRenderbufferKind>;  // GlRenderbuffer(label)
using GlProgram = GlObject<GlProgramKind>;            // GlProgram(label)
using GlShader = GlObject<GlShaderKind>;              // GlShader(label, stage)

}  // namespace framework
