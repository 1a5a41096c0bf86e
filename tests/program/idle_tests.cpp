// The idle policy, run with the whole program on the memory host: in each state the benchmark
// measures, what a real host would do at the next poll — run, wait for input, or wait for the
// clock; and, with the clock moving as a real host's would, when a running clock wakes the host
// and when it shows each second.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/idle_policy.h"
#include "tests/support/geometry.h"
#include "tests/support/idle_decision.h"
#include "tests/support/scenario.h"

namespace {

using geometry::CellX;
using geometry::CellY;
using geometry::ItemY;
using geometry::kBoxY;
using geometry::kEmblemX;
using geometry::kEmblemY;
using geometry::kItemX;
using geometry::kLeftBoxX;
using host::IdleAction;
using host::IdleDecision;
using idle_decision::Describe;
using scenario::Mouse;
using scenario::Session;

constexpr int32_t kClock = 4'567'890;  // 12:41:18.90, standing still
constexpr int kLook = 40;              // the poll at which the decision is read

enum class Where { kMousePoll, kKeyPoll };

struct IdleCase {
  std::string name;
  // Builds the script that brings the program into the state and keeps it there.
  std::function<Mouse(Session&)> script;
  Where where;
  host::IdleDecision expected;
};

const host::IdleDecision kRun{};
const host::IdleDecision kWaitForInput{.action = host::IdleAction::kWaitForInput};
const host::IdleDecision kWaitForNextHundredth{
    .action = host::IdleAction::kWaitUntil, .untilNsOfDay = (kClock + 1) * host::kNsPerCentisecond};

// A shuffle started from the title bar and stopped by a key after some moves: a game armed.
Mouse Armed(Session& run) {
  run.host.keys.insert({10, "x"});
  return Mouse().Hold(kLeftBoxX, kBoxY).Move(300, 300, 12);
}

// A shuffle started from the title bar, set to the Special menu's item k (0: left at full speed).
Mouse ShuffleAt(int k) {
  Mouse m = Mouse().Hold(kLeftBoxX, kBoxY).Move(300, 300, 2);
  if (k != 0) {
    m.Hold(kEmblemX, kEmblemY).Hold(kItemX, ItemY(k)).Move(kItemX, ItemY(k));
  }
  return m.Move(300, 300, 2 * kLook);
}

std::vector<IdleCase> Cases() {
  return {
      {"Free", [](Session&) { return Mouse().Move(300, 300, 2 * kLook); }, Where::kMousePoll,
       kWaitForInput},
      {"FreeAtTheKeyboard", [](Session&) { return Mouse().Move(300, 300, 2 * kLook); },
       Where::kKeyPoll, kWaitForInput},
      {"Armed", [](Session& run) { return Armed(run).Move(300, 300, 2 * kLook); },
       Where::kMousePoll, kWaitForInput},
      {"ClockRunning",
       [](Session& run) { return Armed(run).Click(CellX(2), CellY(2)).Move(300, 300, 2 * kLook); },
       Where::kMousePoll, kWaitForNextHundredth},
      {"ShuffleAtFullSpeed", [](Session&) { return ShuffleAt(0); }, Where::kMousePoll, kRun},
      {"ShuffleAtHighSpeed", [](Session&) { return ShuffleAt(2); }, Where::kMousePoll, kRun},
      {"ShuffleAtMiddleSpeed", [](Session&) { return ShuffleAt(3); }, Where::kMousePoll, kRun},
      {"ShuffleAtLowSpeed", [](Session&) { return ShuffleAt(4); }, Where::kMousePoll, kRun},
      {"FileMenuHeldOpen", [](Session&) { return Mouse().Hold(kEmblemX, kEmblemY, 2 * kLook); },
       Where::kMousePoll, kWaitForInput},
      {"SpecialMenuHeldOpen",
       [](Session&) {
         return Mouse()
             .Hold(kLeftBoxX, kBoxY)
             .Move(300, 300, 2)
             .Hold(kEmblemX, kEmblemY, 2 * kLook);
       },
       Where::kMousePoll, kWaitForInput},
      // An open menu reads no keys: the key waits for the main loop, and so may the host.
      {"KeyWaitingWhileAMenuIsOpen",
       [](Session& run) {
         run.host.keys.insert({kLook / 2, "x"});
         return Mouse().Hold(kEmblemX, kEmblemY, 2 * kLook);
       },
       Where::kMousePoll, kWaitForInput},
      // Where the program looks, a waiting key is input to take at once.
      {"KeyWaitingInTheMainLoop",
       [](Session& run) {
         run.host.keys.insert({kLook - 1, "x"});
         return Mouse().Move(300, 300, 2 * kLook);
       },
       Where::kKeyPoll, kRun},
      // The pass that beeped may be followed by another that differs; the next poll comes at once.
      {"JustAfterTheClockStartsWithABeep",
       [](Session& run) {
         // The press that starts the clock, and beeps, is seen by the poll before the look.
         Mouse m = Armed(run);
         m.Move(300, 300, kLook - 2 - m.Length());
         return m.Click(CellX(2), CellY(2)).Move(300, 300, kLook);
       },
       Where::kMousePoll, kRun},
      {"ArmedAfterABeep", [](Session& run) { return Armed(run).Move(300, 300, 2 * kLook); },
       Where::kMousePoll, kWaitForInput},
  };
}

void PrintTo(const IdleCase& c, std::ostream* os) {
  *os << c.name;
}

class Idle : public testing::TestWithParam<IdleCase> {};

TEST_P(Idle, DecidesAsTheStateAllows) {
  // Given the program brought into the state and kept there,
  const IdleCase& c = GetParam();
  Session run;
  run.host.clock = kClock;
  Mouse script = c.script(run);
  host::IdleDecision seen{.action = host::IdleAction::kWaitUntil, .untilNsOfDay = -1};
  // when a real host would have its next say,
  run.host.onPoll = [&](host::MemoryHost& h) {
    if (h.polls == kLook) {
      seen = c.where == Where::kMousePoll ? h.idleAtMousePoll : h.idleAtKeyPoll;
    }
  };
  run.Play(script.Quit());
  ASSERT_EQ(run.status, 0) << run.err.str();

  // the policy decides what that state allows, and nothing else.
  EXPECT_EQ(seen, c.expected) << "decided: " << Describe(seen)
                              << ", expected: " << Describe(c.expected);
}

INSTANTIATE_TEST_SUITE_P(States, Idle, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<IdleCase>& info) {
                           return info.param.name;
                         });

// --- A running clock, on a clock that moves as a real host's does.

constexpr int32_t kDay = host::kCentisecondsPerDay;

// Something that happens once the clock has run this many hundredths since it was started.
struct Happening {
  enum class What { kClickInTheZone, kSolve, kSetTheClockOn37 };
  int32_t at;
  What what;
};

struct TickCase {
  std::string name;
  int32_t start;  // the time of day at which the clock is started
  std::vector<Happening> happenings;
  int32_t end;  // hundredths after the start at which the run is left
  // For each second the clock runs, from its start: how the host woke in it. '.': at every
  // hundredth; 'S': slept on a prediction, waking at least every tenth of a second; '-': not at
  // all; '?': anything else.
  std::string wakes;
};

struct Ticking {
  std::vector<int32_t> wakes;  // hundredths after the start at which the program ran again
  // Each clock line the program showed, with the hundredth after the start it first showed it at.
  std::vector<std::pair<int32_t, std::string>> shown;
};

// The whole program, the clock started in its zone on a board one slide from solved, then left to
// run. At each poll the host has done what the policy told it: run at once, sleep until the moment
// given (or, `byHundredths`, only until the clock's next hundredth, as a host that knew no period
// would), or wait for input, which comes at the next happening.
Ticking RunTheClock(const TickCase& c, bool byHundredths) {
  scenario::Session run;
  run.host.pollLimit = 60000;
  run.host.clock = c.start;
  Mouse script = scenario::ArmedGame(run).Click(300, 140);
  const int started = script.Length();
  Ticking seen;
  size_t next = 0;
  int32_t clock = 0;  // hundredths after the start, unwrapped
  std::string line;
  run.host.onPoll = [&](host::MemoryHost& h) {
    if (h.polls <= started) {
      return;
    }
    const std::string now = run.machine->text.Read(16, 33, 12);
    if (now != line) {
      seen.shown.emplace_back(clock, now);
      line = now;
    }
    const IdleDecision d = h.idleAtMousePoll;
    const int32_t was = clock;
    if (d.action == IdleAction::kWaitUntil) {
      const int32_t until = static_cast<int32_t>(d.untilNsOfDay / host::kNsPerCentisecond);
      clock += byHundredths ? 1 : until - (c.start + clock) % kDay;
    } else if (d.action == IdleAction::kWaitForInput) {
      clock = next < c.happenings.size() ? std::max(clock, c.happenings[next].at) : c.end;
    }
    machine::PointerEvent pointer{300, 300, 0};
    if (next < c.happenings.size() && clock >= c.happenings[next].at) {
      switch (c.happenings[next++].what) {
        case Happening::What::kClickInTheZone:
          pointer = {300, 140, 1};
          break;
        case Happening::What::kSolve:
          pointer = {CellX(4), CellY(4), 1};
          break;
        case Happening::What::kSetTheClockOn37:
          clock += 37;
          break;
      }
    }
    if (clock >= c.end) {
      pointer = {0, 0, 2};
    }
    if (clock != was) {
      seen.wakes.push_back(clock);
    }
    h.clock = (c.start + clock) % kDay;
    // The host answers this poll with the newest entry.
    h.mouse.resize(static_cast<size_t>(h.polls), pointer);
    h.mouse.back() = pointer;
  };
  run.Play(script);
  EXPECT_EQ(run.status, 0) << run.err.str();
  return seen;
}

std::string WakesBySecond(const std::vector<int32_t>& wakes, int32_t end) {
  std::string bySecond;
  for (int32_t from = 0; from + 100 <= end; from += 100) {
    int32_t widest = 0;
    std::optional<int32_t> last;
    for (int32_t w : wakes) {
      if (w >= from && w < from + 100) {
        widest = std::max(widest, w - last.value_or(w));
        last = w;
      }
    }
    bySecond += !last ? '-' : widest <= 1 ? '.' : widest <= 10 ? 'S' : '?';
  }
  return bySecond;
}

class Ticks : public testing::TestWithParam<TickCase> {};

void PrintTo(const TickCase& c, std::ostream* os) {
  *os << c.name;
}

TEST_P(Ticks, ShowEachSecondAsSoonAsAHostWakingEveryHundredthWould) {
  // Given a running clock and what happens to it,
  const TickCase& c = GetParam();
  // when the host sleeps as the policy allows,
  const Ticking slept = RunTheClock(c, false);
  const Ticking stepped = RunTheClock(c, true);
  // each clock line appears at the very hundredth it would waking at every one,
  EXPECT_EQ(slept.shown, stepped.shown);
  EXPECT_GE(slept.shown.size(), 4U);
  // and the host wakes at every hundredth only until the screen has changed at a steady period.
  EXPECT_EQ(WakesBySecond(slept.wakes, c.end), c.wakes);
}

using What = Happening::What;

INSTANTIATE_TEST_SUITE_P(
    Clock, Ticks,
    testing::Values(
        // Three changes make a steady period; the fourth second is slept.
        TickCase{"Steady", 4'567'837, {}, 700, "...SSSS"},
        TickCase{"AcrossMidnight", kDay - 255, {}, 700, "...SSSS"},
        // A press while it runs is input: every hundredth again until the period is seen anew.
        // The press that solves stops the clock, and the host waits for input.
        TickCase{"StartedAndStoppedByInput",
                 4'567'837,
                 {{400, What::kClickInTheZone}, {950, What::kSolve}},
                 1200,
                 "...S...SSS--"},
        // The clock set on mid-sleep shows the next second at once, off the phase.
        TickCase{"APeriodBroken", 4'567'837, {{470, What::kSetTheClockOn37}}, 1000, "...SS...SS"}),
    [](const testing::TestParamInfo<TickCase>& info) { return info.param.name; });

}  // namespace
