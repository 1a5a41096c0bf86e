// When a host may wait: decided from what the program did in its last pass, by every host alike.
// The contract every machine service keeps with it is in HACKING.md, "The idle contract".
//
// The program's loops never wait, by design; the host is what keeps the computer cool. A pass
// that did nothing but poll will be the same pass again until input comes, and a pass that did
// nothing but read the time of day can change only when the clock shows its next hundredth; when
// such passes have changed the screen at a steady period, as a running clock does once a second,
// nothing changes until the next change is due, and the host may sleep until just before it.
#pragma once

#include <cstdint>

#include "machine/host.h"
#include "machine/machine.h"

namespace host {

enum class IdleAction {
  kRun,           // the next pass may differ from the last: do not wait
  kWaitForInput,  // only input can change the next pass
  kWaitUntil,     // only input or the clock reaching the moment can change it
};

struct IdleDecision {
  IdleAction action = IdleAction::kRun;
  // For kWaitUntil: the moment, in nanoseconds since the midnight the time of day given to Decide
  // counts from; just before midnight it can lie past the day's end.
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
constexpr int32_t kCentisecondsPerDay = 24 * 60 * 60 * 100;
// The longest the host sleeps on a prediction: a clock set by hand, or one that skips, is seen this
// soon.
constexpr int64_t kLongestPredictedSleepNs = 100'000'000;

class IdlePolicy {
 public:
  // Called by a host at every pump, with the kind of poll that ends the interval and the machine's
  // record of what the program did in it.
  void Note(machine::PollKind kind, const machine::Activity& did) {
    const uint32_t bits =
        did.deeds | (kind == machine::PollKind::kMouse ? kPolledMouse : kPolledKeys);
    recent_ = (recent_ << 8) | bits;
    readCentiseconds_ = did.readCentiseconds;
    if ((bits & kActed) != 0) {
      // Whatever the screen did before, it did for reasons other than the clock alone.
      ticks_ = 0;
    } else if ((bits & kChangedFrame) != 0) {
      NoteChangeAlone(bits);
    }
  }

  // What the host should do before it answers the poll, given the input waiting and the time of
  // day now. The time is asked for only when the answer depends on it: a busy program pumps
  // millions of times a second.
  template <typename NowNsOfDay>
  IdleDecision Decide(InputWaiting waiting, NowNsOfDay&& nowNsOfDay) const {
    const int32_t ahead = HundredthsToWait(waiting);
    if (ahead <= 0) {
      return {.action = ahead == 0 ? IdleAction::kRun : IdleAction::kWaitForInput};
    }
    return WaitFrom(ahead, nowNsOfDay());
  }

 private:
  // Hundredths after the time last read that the host may wait for; 0: run now; -1: wait for
  // input alone.
  int32_t HundredthsToWait(InputWaiting waiting) const;
  // The wait for the clock to show the hundredth that many after the one last read, from now.
  IdleDecision WaitFrom(int32_t ahead, int64_t nowNs) const;
  // A change of the screen in an interval that did nothing else.
  void NoteChangeAlone(uint32_t bits);

  // The main loop polls the mouse and the keyboard once each per pass, so one interval is only
  // part of a pass. The last four intervals cover a whole pass of every loop the program has, and
  // judging by less would freeze a running clock. One byte an interval, the newest lowest: the
  // machine's record of its deeds as it stands, and the kind of poll that ended it, so that noting
  // one and judging four cost a shift and a few ors: a busy program pumps millions of times a
  // second.
  static constexpr uint32_t kPolledMouse = 1;
  static constexpr uint32_t kPolledKeys = 2;
  static constexpr uint32_t kChangedFrame = machine::Activity::kChangedFrame;
  static constexpr uint32_t kReadTime = machine::Activity::kReadTime;
  static constexpr uint32_t kActed = machine::Activity::kActed;
  static_assert(((kPolledMouse | kPolledKeys) & (kChangedFrame | kReadTime | kActed)) == 0,
                "the poll's bits and the machine's deeds share the byte");

  // Until a whole pass has been seen the program counts as busy.
  uint32_t recent_ = kActed;
  int32_t readCentiseconds_ = -1;

  // The clock's ticks: changes of the screen made by passes that only read the time, counted since
  // anything else happened (up to three, which is enough to call the period steady), the hundredth
  // of the latest, and the two periods before it, newest first.
  int32_t ticks_ = 0;
  int32_t lastTick_ = 0;
  int32_t period_ = 0;
  int32_t periodBefore_ = 0;
};

}  // namespace host
