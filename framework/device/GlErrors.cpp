#include "device/GlErrors.h"

#include "device/GlObject.h"
#include "system/Diagnostics.h"

namespace framework {

GlErrors::GlErrors() {
  fDebugOutput = HasKhrDebug();
  if (!fDebugOutput) return;
  glEnable(GL_DEBUG_OUTPUT);
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  glDebugMessageCallback(OnMessage, this);
  glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
  glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
}

GlErrors::~GlErrors() {
  if (fDebugOutput) glDebugMessageCallback(nullptr, nullptr);
}

// Debug output need only report in a debug context, and the program's contexts are not; the
// error flags are kept in every context. An error the callback has just reported is also in
// the flags, so the flags count only when the callback said nothing since the last check.
void GlErrors::Check(const char* Pass) {
  const bool reported = fCount > fCountChecked;
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
    if (!reported) Record(std::string("OpenGL error ") + std::to_string(error) + " in " + Pass);
  fCountChecked = fCount;
}

void GLAPIENTRY GlErrors::OnMessage(GLenum, GLenum Type, GLuint, GLenum, GLsizei Length, const GLchar* Message,
                                    const void* Self) {
  if (Type != GL_DEBUG_TYPE_ERROR) return;
  const std::string text = Length < 0 ? std::string(Message) : std::string(Message, static_cast<std::size_t>(Length));
  static_cast<GlErrors*>(const_cast<void*>(Self))->Record("OpenGL error: " + text);
}

void GlErrors::Record(const std::string& Message) {
  if (fCount++ == 0) fFirst = Message;
  Report(Message);
}

}  // namespace framework
