// The loop every host with a real clock runs at the program's polls and through its pauses: from
// the idle policy's word, run on, look for input now and then, or sleep until something is due.
#pragma once

#include <algorithm>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <optional>

#include "host/idle_policy.h"
#include "host/moments.h"
#include "machine/host.h"
#include "machine/machine.h"

namespace host {

// What has reached the machine and not yet the program, and whether the window is seen.
inline InputWaiting WaitingIn(const machine::Machine& machine, bool shown) {
  return {.mouse = machine.mouse.HasPending(), .keys = machine.keys.Size() != 0, .shown = shown};
}

// Whole milliseconds, rounded up, so that a wait never ends just short of its moment and spins.
inline int64_t WaitMs(Clock::duration d) {
  const int64_t ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
  return std::clamp<int64_t>(ms, 1, 1'000'000);
}

// The host's side of the loop: what each host does for it, called inline since the loop is a
// template (a busy program pumps millions of times a second).
template <typename Side>
concept LoopSide = requires(Side& side, const Side& seen, machine::Machine& machine,
                            Clock::time_point now, std::optional<Clock::time_point> until) {
  // The host's clock, and the time of day in nanoseconds since midnight.
  { side.Now() } -> std::same_as<Clock::time_point>;
  { side.NsOfDay() } -> std::same_as<int64_t>;
  // Whether the window is on the screen, or the page in its tab.
  { seen.Shown() } -> std::same_as<bool>;
  // Carries out what has come due by `now`: presents the frame, rings the bell, hands the driver
  // motion held back and key repeats.
  side.DoWhatIsDue(machine, now);
  // The earliest moment at which something will come due, if any.
  { seen.NextMoment(machine) } -> std::same_as<std::optional<Clock::time_point>>;
  // Sleeps until input may have come, handing over what came, or until `until` has passed.
  side.Wait(machine, until);
  // Hands the machine the input that has come, without waiting; a busy program's host does so
  // once every InputCheckInterval.
  side.TakeInput(machine);
  { seen.InputCheckInterval() } -> std::same_as<Clock::duration>;
};

class HostLoop {
 public:
  // At every poll: takes the machine's record of what the program did since the last one and, as
  // long as nothing that could change the program's next pass has reached it, carries out what is
  // due and sleeps. Waking for anything else (a frame to present, motion held back, the bell) goes
  // back to waiting.
  template <LoopSide Side>
  void Pump(Side& side, machine::Machine& machine, machine::PollKind kind) {
    policy_.Note(kind, machine.TakeActivity());
    for (;;) {
      const bool fresh = unread_ == 0;
      const Clock::time_point now = RunningTime(side);
      side.DoWhatIsDue(machine, now);
      int64_t nowNs = 0;
      const IdleDecision decision = policy_.Decide(WaitingIn(machine, side.Shown()), [&] {
        nowNs = side.NsOfDay();
        return nowNs;
      });
      if (decision.action == IdleAction::kRun) {
        if (now - lastInput_ >= side.InputCheckInterval()) {
          side.TakeInput(machine);
          lastInput_ = side.Now();
        }
        return;
      }
      // A wait is timed from the clock itself, and so is what is carried out before it.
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

  // The program's busy count, in real time: the host keeps carrying out what is due and taking
  // input meanwhile, and what is due at the start (the move just made) is on the screen while the
  // program waits.
  template <LoopSide Side>
  void Pause(Side& side, machine::Machine& machine, std::chrono::microseconds duration) {
    unread_ = 0;
    const Clock::time_point deadline = side.Now() + duration;
    for (;;) {
      const Clock::time_point now = side.Now();
      side.DoWhatIsDue(machine, now);
      if (now >= deadline) {
        return;
      }
      WaitFor(side, machine, deadline);
    }
  }

  // For a host that never waits: takes the record as Pump does and says what the loop would do.
  template <typename NowNsOfDay>
  IdleDecision DecideAtPoll(machine::Machine& machine, machine::PollKind kind,
                            NowNsOfDay&& nowNsOfDay) {
    policy_.Note(kind, machine.TakeActivity());
    return policy_.Decide(WaitingIn(machine, true), nowNsOfDay);
  }

 private:
  template <typename Side>
  void WaitFor(Side& side, machine::Machine& machine, std::optional<Clock::time_point> until) {
    side.Wait(machine, Earliest(until, side.NextMoment(machine)));
    lastInput_ = side.Now();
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
  Clock::time_point lastInput_{};
  Clock::time_point lastRead_{};
  // Polls still to run on the last reading, and how many to skip after the next.
  int32_t unread_ = 0;
  int32_t stride_ = 0;
};

}  // namespace host
