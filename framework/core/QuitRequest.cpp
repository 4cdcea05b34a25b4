/*
 * Polls the probe at limited intervals and remembers a yes.
 */
#include "core/QuitRequest.h"

#include <chrono>

namespace framework {

namespace {
constexpr auto kProbeInterval = std::chrono::milliseconds(10);

std::function<bool()> gProbe;
std::chrono::steady_clock::time_point gLastProbe;
bool gRequested = false;
}  // namespace

void SetQuitProbe(std::function<bool()> Probe) {
  gProbe = std::move(Probe);
  gLastProbe = {};
  gRequested = false;
}

bool QuitRequested() {
  // Once true, the answer stays true without asking the probe again, until SetQuitProbe resets it.
  if (gRequested || !gProbe) return gRequested;
  const auto now = std::chrono::steady_clock::now();
  if (now - gLastProbe < kProbeInterval) return false;
  gLastProbe = now;
  gRequested = gProbe();
  return gRequested;
}

}  // namespace framework
