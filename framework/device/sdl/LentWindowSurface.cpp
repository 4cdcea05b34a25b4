/*
 * Draws in another program's window, passing on its window events but no input, and throws once
 * the watch finds that window destroyed.
 */
#include "device/sdl/LentWindowSurface.h"

#include "device/DeviceError.h"
#include "device/sdl/Display.h"
#include "device/sdl/SdlEvents.h"

namespace framework {

LentWindowSurface::LentWindowSurface(std::uintptr_t Host, bool OpenGl)
    : fWindow(Host, OpenGl), fWatch(std::make_unique<display::HostWindowWatch>(fWindow.Native())) {}

// Defined here, where HostWindowWatch is complete, as unique_ptr needs to delete it.
LentWindowSurface::~LentWindowSurface() = default;

TSurfaceEvents LentWindowSurface::Pump(std::chrono::milliseconds Timeout) {
  TSurfaceEvents events = PumpSdlEvents(Timeout, fWindow.Id(), false);
  if (fWatch->Gone()) throw DeviceError("the window it drew in, " + fWindow.HostName() + ", has gone");
  return events;
}

}  // namespace framework
