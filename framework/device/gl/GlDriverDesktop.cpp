/*
 * Answers the desktop side of the driver questions through epoxy, which reports the context's
 * version as one number, 33 for OpenGL 3.3. Error messages travel from the driver through
 * OnMessage into the GlErrors that StartDebugOutput registered, until StopDebugOutput takes the
 * callback away.
 */
#include "device/gl/GlDriver.h"
#include "device/gl/GlObject.h"

namespace framework {

bool HasKhrDebug() { return epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_KHR_debug"); }

void LabelGlObject(GLenum Identifier, GLuint Name, std::string_view Label) {
  if (HasKhrDebug()) glObjectLabel(Identifier, Name, static_cast<GLsizei>(Label.size()), Label.data());
}

namespace gl_driver {

namespace {
void GLAPIENTRY OnMessage(GLenum, GLenum Type, GLuint, GLenum, GLsizei Length, const GLchar* Message,
                          const void* Errors) {
  if (Type != GL_DEBUG_TYPE_ERROR) return;
  // A negative length means the message ends at its null character.
  const std::string text = Length < 0 ? std::string(Message) : std::string(Message, static_cast<std::size_t>(Length));
  static_cast<GlErrors*>(const_cast<void*>(Errors))->Record("OpenGL error: " + text);
}
}  // namespace

std::optional<std::string> Shortfall() {
  // The tens are the major version and the units the minor: 21 fails the test and is reported as
  // 2.1.
  if (epoxy_gl_version() >= 33) return std::nullopt;
  return "OpenGL 3.3 is needed, but this display offers " + std::to_string(epoxy_gl_version() / 10) + "." +
         std::to_string(epoxy_gl_version() % 10);
}

const char* const kShaderPreamble = "#version 330 core\n";

bool StartDebugOutput(GlErrors& Errors) {
  if (!HasKhrDebug()) return false;
  glEnable(GL_DEBUG_OUTPUT);
  // Synchronous output runs the callback inside the failing call, on its thread, so Record needs
  // no lock.
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  glDebugMessageCallback(OnMessage, &Errors);
  // Everything is silenced first and errors then let through; the reverse order would silence them
  // too.
  glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
  glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
  return true;
}

void StopDebugOutput() { glDebugMessageCallback(nullptr, nullptr); }

bool ChecksEachPass() { return true; }

void Finish() { glFinish(); }

std::string Description() {
  return std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
         reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

}  // namespace gl_driver

}  // namespace framework
