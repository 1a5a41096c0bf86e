// The idle policy: from the last pass of the program to run, wait for input, or wait for the clock.
#include "hosts/idle_policy.h"

namespace platform {

void IdlePolicy::Note(PollKind kind, const Activity& did) {
  intervals_[next_] = Interval{
      .polledMouse = kind == PollKind::kMouse,
      .polledKeys = kind == PollKind::kKeyboard,
      .changedFrame = did.changedFrame,
      .readTime = did.readTime,
      .acted = did.beeped || did.drewRandom || did.paused || did.gotInput,
  };
  next_ = (next_ + 1) % kIntervalsPerPass;
  readCentiseconds_ = did.readCentiseconds;
}

IdleDecision IdlePolicy::Judge(InputWaiting waiting) const {
  Interval pass;
  for (const Interval& i : intervals_) {
    pass.polledMouse = pass.polledMouse || i.polledMouse;
    pass.polledKeys = pass.polledKeys || i.polledKeys;
    pass.changedFrame = pass.changedFrame || i.changedFrame;
    pass.readTime = pass.readTime || i.readTime;
    pass.acted = pass.acted || i.acted;
  }
  // Input waiting where the program never looks cannot change its pass: an open menu reads no
  // keys, so a key pressed meanwhile waits for the main loop.
  const bool inputSeen = (pass.polledMouse && waiting.mouse) || (pass.polledKeys && waiting.keys);
  if (inputSeen || pass.changedFrame || pass.acted) {
    return {};
  }
  if (!pass.readTime) {
    return {.action = IdleAction::kWaitForInput};
  }
  // The pass reads the clock and nothing else: it can change only when the clock shows a new
  // hundredth.
  return {.action = IdleAction::kWaitUntil,
          .untilNsOfDay = (static_cast<int64_t>(readCentiseconds_) + 1) * kNsPerCentisecond};
}

}  // namespace platform
