// Which of the beeps the program asks for a host plays, and how long each is: one rule for bursts
// and gaps, so that the desktop and the page ring alike.
#pragma once

#include <chrono>

#include "host/moments.h"

namespace host {

// What a host is to play now: `beeps` beeps in a row, each a tone of `toneMs` followed by a gap of
// `gapMs`, after those it plays already; once they have played, its sound may rest from `restAt`
// on.
struct BellRun {
  int beeps = 0;
  int toneMs = 0;
  int gapMs = 0;
  std::chrono::steady_clock::time_point restAt;

  bool operator==(const BellRun&) const = default;
};

class BellQueue {
 public:
  // Called as the program asks for a beep.
  void Ask();
  // Called by the host once a pass, after the frame that goes with the beeps: the beeps asked for
  // since the last call. Every one sounds: a beep that would wait longer than the lag allowed is
  // shortened instead, down to the shortest that is still heard as one. Only a burst that even
  // the shortest cannot keep up with loses what would sound too late to mean anything.
  // Inline for the pass that asked for none, as nearly every pass of a busy program is.
  BellRun Take(Clock::time_point now) { return asked_ == 0 ? BellRun{} : TakeAsked(now); }

 private:
  BellRun TakeAsked(Clock::time_point now);

  int asked_ = 0;
  // When the last beep taken has played, gap and all.
  Clock::time_point playedAt_;
};

}  // namespace host
