// When a host may wait: decided from what the program did in its last pass, by every host alike.
//
// The program's loops never wait, by design; the host is what keeps the computer cool. A pass
// that did nothing but poll will be the same pass again until input comes, and a pass that did
// nothing but read the time of day can change only when the clock shows its next hundredth.
#pragma once

#include <cstdint>

#include "machine/host.h"
#include "machine/machine.h"

namespace host {

enum class IdleAction {
  kRun,           // the next pass may differ from the last: do not wait
  kWaitForInput,  // only input can change the next pass
  kWaitUntil,     // only input or the clock's next hundredth can change it
};

struct IdleDecision {
  IdleAction action = IdleAction::kRun;
  // For kWaitUntil: the moment, in nanoseconds since midnight.
  int64_t untilNsOfDay = 0;

  bool operator==(const IdleDecision&) const = default;
};

// Input that has reached the machine but not yet the program, and whether anyone can see it.
struct InputWaiting {
  bool mouse = false;  // the driver has a change the program's next status poll will see
  bool keys = false;   // the key buffer holds a key
  // The window is on the screen, or the page in its tab. Hidden (a minimised window, a tab in the
  // background) the program does not run at all, however busy: the host waits until it is shown
  // again, which wakes it as input does. The clock reads the time of day, so it is right again
  // at once.
  bool shown = true;
};

constexpr int64_t kNsPerCentisecond = 10'000'000;

class IdlePolicy {
 public:
  // Called by a host at every pump, with the kind of poll that ends the interval and the machine's
  // record of what the program did in it.
  void Note(machine::PollKind kind, const machine::Activity& did) {
    uint32_t bits = kind == machine::PollKind::kMouse ? kPolledMouse : kPolledKeys;
    if (did.changedFrame) {
      bits |= kChangedFrame;
    }
    if (did.readTime) {
      bits |= kReadTime;
    }
    if (did.beeped || did.drewRandom || did.paused || did.gotInput) {
      bits |= kActed;
    }
    recent_ = (recent_ << 8) | bits;
    readCentiseconds_ = did.readCentiseconds;
  }

  // What the host should do before it answers the poll, given the input waiting and the time of
  // day now. The time is asked for only when the answer depends on it: a busy program pumps
  // millions of times a second.
  template <typename NowNsOfDay>
  IdleDecision Decide(InputWaiting waiting, NowNsOfDay&& nowNsOfDay) const {
    const IdleDecision judged = Judge(waiting);
    if (judged.action == IdleAction::kWaitUntil &&
        nowNsOfDay() / kNsPerCentisecond != readCentiseconds_) {
      // The clock shows a new hundredth already (or went back, as at midnight): run now.
      return {};
    }
    return judged;
  }

 private:
  IdleDecision Judge(InputWaiting waiting) const;

  // The main loop polls the mouse and the keyboard once each per pass, so one interval is only
  // part of a pass. The last four intervals cover a whole pass of every loop the program has, and
  // judging by less would freeze a running clock. One byte of these bits an interval, the newest
  // lowest, so that noting one and judging four cost a shift and a few ors: a busy program pumps
  // millions of times a second.
  static constexpr uint32_t kPolledMouse = 1;
  static constexpr uint32_t kPolledKeys = 2;
  static constexpr uint32_t kChangedFrame = 4;
  static constexpr uint32_t kReadTime = 8;
  // Beeped, drew a random number, paused or got input: the next pass may differ.
  static constexpr uint32_t kActed = 16;

  // Until a whole pass has been seen the program counts as busy.
  uint32_t recent_ = kActed;
  int32_t readCentiseconds_ = -1;
};

}  // namespace host
