// Catches OpenGL errors: through the driver's debug output as they happen, where it has one and
// speaks, and by asking for the error flags after a pass. An error here is a fault in the program,
// never in the scene, so each one is reported on standard error, once the pass is checked, and
// counted for tests to assert on. The one error that is no fault is the driver running out of
// memory: the picture is then incomplete, and the run fails with that alone to say.
#pragma once

#include <string>
#include <vector>

#include "device/gl/GlApi.h"

namespace framework {

class GlErrors {
 public:
  // Needs a current context, and must stay at one address while that context lives.
  GlErrors();
  ~GlErrors();
  GlErrors(const GlErrors&) = delete;
  GlErrors& operator=(const GlErrors&) = delete;

  // Counts the errors raised since the last check that debug output did not report, and says
  // them; throws DeviceError instead when among them the driver ran out of memory.
  void Check(const char* Pass);
  // An error the driver's debug output reported, said at the next check.
  void Record(const std::string& Message);

  int Count() const { return fCount; }
  const std::string& First() const { return fFirst; }

 private:
  bool fDebugOutput = false;
  int fCount = 0;
  int fCountChecked = 0;  // fCount at the last check
  std::string fFirst;
  std::vector<std::string> fUnsaid;
};

}  // namespace framework
