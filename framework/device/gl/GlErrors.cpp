#include "device/gl/GlErrors.h"

#include "device/DeviceError.h"
#include "device/gl/GlDriver.h"
#include "system/Diagnostics.h"

namespace framework {

GlErrors::GlErrors() : fDebugOutput(gl_driver::StartDebugOutput(*this)) {}

GlErrors::~GlErrors() {
  if (fDebugOutput) gl_driver::StopDebugOutput();
}

// Debug output need only report in a debug context, and the program's contexts are not; the
// error flags are kept in every context. An error the callback has just reported is also in
// the flags, so the flags count only when the callback said nothing since the last check.
// WebGL raises CONTEXT_LOST_WEBGL once when the browser takes the context away: the loss is no
// fault of the pass, and the renderer hears of it on its own.
void GlErrors::Check(const char* Pass) {
  constexpr GLenum kContextLostWebGl = 0x9242;
  const bool reported = fCount > fCountChecked;
  bool outOfMemory = false;
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    outOfMemory = outOfMemory || error == GL_OUT_OF_MEMORY;
    if (!reported && error != kContextLostWebGl)
      Record(std::string("OpenGL error ") + std::to_string(error) + " in " + Pass);
  }
  fCountChecked = fCount;
  std::vector<std::string> unsaid = std::move(fUnsaid);
  fUnsaid.clear();
  if (outOfMemory)
    throw DeviceError(std::string("the graphics driver ran out of memory in the ") + Pass +
                      " pass (OpenGL's GL_OUT_OF_MEMORY); fewer cards (--blades) need less");
  for (const std::string& message : unsaid) Report(message);
}

void GlErrors::Record(const std::string& Message) {
  if (fCount++ == 0) fFirst = Message;
  fUnsaid.push_back(Message);
}

}  // namespace framework
