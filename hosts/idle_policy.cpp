// The idle policy: from the last pass of the program to run, wait for input, or wait for the clock.
#include "hosts/idle_policy.h"

namespace host {

IdleDecision IdlePolicy::Judge(InputWaiting waiting) const {
  if (!waiting.shown) {
    return {.action = IdleAction::kWaitForInput};
  }
  const uint32_t pass = (recent_ | recent_ >> 8 | recent_ >> 16 | recent_ >> 24) & 0xFF;
  // Input waiting where the program never looks cannot change its pass: an open menu reads no
  // keys, so a key pressed meanwhile waits for the main loop.
  const bool inputSeen =
      ((pass & kPolledMouse) != 0 && waiting.mouse) || ((pass & kPolledKeys) != 0 && waiting.keys);
  if (inputSeen || (pass & (kChangedFrame | kActed)) != 0) {
    return {};
  }
  if ((pass & kReadTime) == 0) {
    return {.action = IdleAction::kWaitForInput};
  }
  // The pass reads the clock and nothing else: it can change only when the clock shows a new
  // hundredth.
  return {.action = IdleAction::kWaitUntil,
          .untilNsOfDay = (static_cast<int64_t>(readCentiseconds_) + 1) * kNsPerCentisecond};
}

}  // namespace host
