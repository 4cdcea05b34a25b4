/*
 * Tells whether the current context has debug output, and names OpenGL objects for debugging tools
 * where it does.
 */
#include "device/GlObject.h"

namespace framework {

bool HasKhrDebug() { return epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_KHR_debug"); }

void LabelGlObject(GLenum Identifier, GLuint Name, std::string_view Label) {
  if (HasKhrDebug()) glObjectLabel(Identifier, Name, static_cast<GLsizei>(Label.size()), Label.data());
}

}  // namespace framework
