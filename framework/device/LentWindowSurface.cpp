/*
 * Pumps SDL's events for the lent window, then checks its host before returning them.
 */
#include "device/LentWindowSurface.h"

#include "device/SdlEvents.h"

namespace framework {

TSurfaceEvents LentWindowSurface::Pump(std::chrono::milliseconds Timeout) {
  TSurfaceEvents events = PumpSdlEvents(Timeout, fWindow.Id(), false);
  fWindow.CheckHost();
  return events;
}

}  // namespace framework
