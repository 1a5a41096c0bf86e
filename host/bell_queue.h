// Which of the beeps the program asks for a host plays: one rule for the burst limit and the gaps,
// so that the desktop and the page ring alike.
#pragma once

#include <chrono>

#include "host/moments.h"

namespace host {

// What a host is to play now: `beeps` beeps in a row, each tone followed by its gap, after those
// it plays already; once they have played, its sound may rest from `restAt` on.
struct BellRun {
  int beeps = 0;
  std::chrono::steady_clock::time_point restAt;

  bool operator==(const BellRun&) const = default;
};

class BellQueue {
 public:
  // Called as the program asks for a beep.
  void Ask();
  // Called by the host once a pass, after the frame that goes with the beeps: those asked for
  // since the last call that fit under the limit at `now`. The others are dropped, not kept: a
  // beep that sounds once the program has moved on tells the player nothing.
  // Inline for the pass that asked for none, as nearly every pass of a busy program is.
  BellRun Take(Clock::time_point now) { return asked_ == 0 ? BellRun{} : TakeAsked(now); }

 private:
  BellRun TakeAsked(Clock::time_point now);

  int asked_ = 0;
  // When the last beep taken has played, gap and all.
  Clock::time_point playedAt_;
};

}  // namespace host
