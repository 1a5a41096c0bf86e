// The loop every host with a real clock runs at the program's polls and through its pauses: from
// the idle policy's word, run on, look for input now and then, or sleep until something is due.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

#include "host/idle_policy.h"
#include "host/moments.h"
#include "machine/host.h"
#include "machine/machine.h"

namespace host {

using Clock = std::chrono::steady_clock;

// What has reached the machine and not yet the program, and whether the window is seen.
inline InputWaiting WaitingIn(const machine::Machine& machine, bool shown) {
  return {.mouse = machine.mouse.HasPending(), .keys = machine.keys.Size() != 0, .shown = shown};
}

// Whole milliseconds, rounded up, so that a wait never ends just short of its moment and spins.
inline int64_t WaitMs(Clock::duration d) {
  const int64_t ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
  return std::clamp<int64_t>(ms, 1, 1'000'000);
}

// The host's part of the loop is any type with these members. The loop is a template so that they
// are called inline: a busy program pumps millions of times a second.
//   Clock::time_point Now();
//   int64_t NsOfDay();  the time of day, in nanoseconds since midnight
//   bool Shown() const;  whether the window is on the screen, or the page in its tab
//   void Serve(machine::Machine&, Clock::time_point now);
//       presents, rings and hands over what is due at `now`
//   std::optional<Clock::time_point> NextMoment(const machine::Machine&) const;
//       the earliest moment at which something will be due, if any
//   void Wait(machine::Machine&, std::optional<Clock::time_point> until);
//       sleeps until input may have come, handing over what came, or until `until` has passed
//   void Look(machine::Machine&);  hands over the input that has come, without waiting
//   Clock::duration LookInterval() const;  how often a busy program looks for input
class HostLoop {
 public:
  // At every poll: takes the machine's record of what the program did since the last one and, as
  // long as nothing that could change the program's next pass has reached it, serves the host and
  // sleeps. Waking for anything else (a frame to present, motion held back, the bell) goes back to
  // waiting.
  template <typename Side>
  void Pump(Side& side, machine::Machine& machine, machine::PollKind kind) {
    policy_.Note(kind, machine.TakeActivity());
    for (;;) {
      const bool fresh = unread_ == 0;
      const Clock::time_point now = RunningTime(side);
      side.Serve(machine, now);
      int64_t nowNs = 0;
      const IdleDecision decision = policy_.Decide(WaitingIn(machine, side.Shown()), [&] {
        nowNs = side.NsOfDay();
        return nowNs;
      });
      if (decision.action == IdleAction::kRun) {
        if (now - lastLook_ >= side.LookInterval()) {
          side.Look(machine);
          lastLook_ = side.Now();
        }
        return;
      }
      // A wait is timed from the clock itself, and so is what is served before it.
      unread_ = 0;
      if (!fresh) {
        continue;
      }
      std::optional<Clock::time_point> until;
      if (decision.action == IdleAction::kWaitUntil) {
        until = now + std::chrono::nanoseconds(decision.untilNsOfDay - nowNs);
      }
      WaitFor(side, machine, until);
    }
  }

  // The program's busy count, in real time: the host keeps serving and taking input meanwhile, and
  // what is due at the start (the move just made) is on the screen while the program waits.
  template <typename Side>
  void Pause(Side& side, machine::Machine& machine, std::chrono::microseconds duration) {
    unread_ = 0;
    const Clock::time_point deadline = side.Now() + duration;
    for (;;) {
      const Clock::time_point now = side.Now();
      side.Serve(machine, now);
      if (now >= deadline) {
        return;
      }
      WaitFor(side, machine, deadline);
    }
  }

  // For a host that never waits: takes the record as Pump does and says what the loop would do.
  template <typename NowNsOfDay>
  IdleDecision Judge(machine::Machine& machine, machine::PollKind kind, NowNsOfDay&& nowNsOfDay) {
    policy_.Note(kind, machine.TakeActivity());
    return policy_.Decide(WaitingIn(machine, true), nowNsOfDay);
  }

 private:
  template <typename Side>
  void WaitFor(Side& side, machine::Machine& machine, std::optional<Clock::time_point> until) {
    side.Wait(machine, Earliest(until, side.NextMoment(machine)));
    lastLook_ = side.Now();
  }

  // A program that runs on polls millions of times a second, and reading the clock at every poll
  // took a third of its time, where nothing falls due more often than once a display frame. So
  // while polls come quickly a reading stands for the next few: the number it stands for doubles
  // (up to kMaxStride) while the polls it stood for came within half of kStaleAtMost, and falls to
  // none once they took longer. A wait or a pause always reads the clock afresh.
  template <typename Side>
  Clock::time_point RunningTime(Side& side) {
    if (unread_ > 0) {
      --unread_;
      return lastRead_;
    }
    const Clock::time_point now = side.Now();
    const Clock::duration span = now - lastRead_;
    if (span < kStaleAtMost / 2) {
      stride_ = std::min(2 * stride_ + 1, kMaxStride);
    } else if (span > kStaleAtMost) {
      stride_ = 0;
    }
    unread_ = stride_;
    lastRead_ = now;
    return now;
  }

  static constexpr Clock::duration kStaleAtMost = std::chrono::microseconds(100);
  static constexpr int32_t kMaxStride = 255;

  IdlePolicy policy_;
  Clock::time_point lastLook_{};
  Clock::time_point lastRead_{};
  // Polls still to run on the last reading, and how many to skip after the next.
  int32_t unread_ = 0;
  int32_t stride_ = 0;
};

}  // namespace host
