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
#include "tests/program/geometry.h"
#include "tests/program/scenario.h"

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

std::string Describe(const host::IdleDecision& d) {
  switch (d.action) {
    case host::IdleAction::kRun:
      return "run";
    case host::IdleAction::kWaitForInput:
      return "wait for input";
    case host::IdleAction::kWaitUntil:
      return "wait until " + std::to_string(d.untilNsOfDay);
  }
  return "?";
}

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

// The policy alone, for what the memory host's standing clock cannot show.
TEST(IdlePolicy, AClockThatHasMovedOnOrBackRunsAtOnce) {
  host::IdlePolicy policy;
  machine::Activity readTheClock{.readTime = true, .readCentiseconds = kClock};
  for (int i = 0; i < 4; ++i) {
    policy.Note(i % 2 == 0 ? machine::PollKind::kMouse : machine::PollKind::kKeyboard,
                readTheClock);
  }
  const int64_t read = int64_t{kClock} * host::kNsPerCentisecond;
  EXPECT_EQ(policy.Decide({}, [&] { return read + 9'999'999; }), kWaitForNextHundredth);
  EXPECT_EQ(policy.Decide({}, [&] { return read + 10'000'000; }), kRun);
  // Midnight: the time of day starts again from nought.
  EXPECT_EQ(policy.Decide({}, [] { return int64_t{0}; }), kRun);
}

TEST(IdlePolicy, InputRunsOnlyWhereTheLastPassLooked) {
  host::IdlePolicy policy;
  for (int i = 0; i < 4; ++i) {
    policy.Note(machine::PollKind::kMouse, {});
  }
  const auto noClock = [] { return int64_t{0}; };
  EXPECT_EQ(policy.Decide({.mouse = true}, noClock), kRun);
  EXPECT_EQ(policy.Decide({.keys = true}, noClock), kWaitForInput);
  EXPECT_EQ(policy.Decide({}, noClock), kWaitForInput);
}

TEST(IdlePolicy, AHiddenWindowWaitsToBeShownInEveryState) {
  const auto noClock = [] { return int64_t{0}; };
  const machine::Activity busy{.changedFrame = true, .drewRandom = true};
  const machine::Activity clock{.readTime = true, .readCentiseconds = kClock};
  for (const machine::Activity& did : {busy, clock, machine::Activity{}}) {
    host::IdlePolicy policy;
    for (int i = 0; i < 4; ++i) {
      policy.Note(machine::PollKind::kMouse, did);
    }
    // Even with input waiting: a hidden window has none of its own, and shows nothing it does.
    EXPECT_EQ(policy.Decide({.mouse = true, .keys = true, .shown = false}, noClock), kWaitForInput);
    // Shown again, it decides as before.
    EXPECT_EQ(
        policy.Decide({.shown = true}, [] { return int64_t{kClock} * host::kNsPerCentisecond; }),
        did.readTime ? kWaitForNextHundredth : (did.changedFrame ? kRun : kWaitForInput));
  }
}

TEST(IdlePolicy, AFreshPolicyRunsUntilItHasSeenAWholePass) {
  host::IdlePolicy policy;
  const auto noClock = [] { return int64_t{0}; };
  for (int i = 0; i < 3; ++i) {
    policy.Note(machine::PollKind::kMouse, {});
    EXPECT_EQ(policy.Decide({}, noClock), kRun) << i;
  }
  policy.Note(machine::PollKind::kMouse, {});
  EXPECT_EQ(policy.Decide({}, noClock), kWaitForInput);
}

// The prediction alone: passes of the main loop that read the clock, some of them changing the
// screen (a tick), then what the policy decides at a time of day.
struct PredictionCase {
  std::string name;
  std::vector<int32_t> ticks;  // the hundredths at which passes changed the screen
  enum class Then { kQuiet, kActed, kChangedWithoutTheClock } then;
  int32_t read;   // the hundredth the quiet passes after read
  int32_t now;    // the time of day at the decision, in hundredths
  int64_t until;  // the moment decided, in hundredths from the midnight `now` counts from
};

void PrintTo(const PredictionCase& c, std::ostream* os) {
  *os << c.name;
}

class Prediction : public testing::TestWithParam<PredictionCase> {};

TEST_P(Prediction, WakesJustBeforeTheNextTickAndNoLaterThanATenth) {
  // Given the passes so far,
  const PredictionCase& c = GetParam();
  host::IdlePolicy policy;
  const auto pass = [&policy](int32_t read, bool changed) {
    policy.Note(machine::PollKind::kMouse, {});
    policy.Note(machine::PollKind::kKeyboard,
                {.changedFrame = changed, .readTime = true, .readCentiseconds = read});
  };
  for (int32_t tick : c.ticks) {
    pass(tick - 1, false);
    pass(tick, true);
  }
  if (c.then == PredictionCase::Then::kActed) {
    policy.Note(machine::PollKind::kMouse, {.gotInput = true});
  } else if (c.then == PredictionCase::Then::kChangedWithoutTheClock) {
    policy.Note(machine::PollKind::kMouse, {.changedFrame = true});
  }
  // when the passes after only read the clock,
  pass(c.read, false);
  pass(c.read, false);
  // the host waits until the moment the period allows.
  const IdleDecision expected{.action = IdleAction::kWaitUntil,
                              .untilNsOfDay = c.until * host::kNsPerCentisecond};
  EXPECT_EQ(policy.Decide({}, [&] { return int64_t{c.now} * host::kNsPerCentisecond; }), expected)
      << Describe(policy.Decide({}, [&] { return int64_t{c.now} * host::kNsPerCentisecond; }));
}

using Then = PredictionCase::Then;

INSTANTIATE_TEST_SUITE_P(
    Clock, Prediction,
    testing::Values(
        PredictionCase{"ATenthAtMost", {1000, 1100, 1200}, Then::kQuiet, 1200, 1200, 1210},
        PredictionCase{"TwoBeforeTheTick", {1000, 1100, 1200}, Then::kQuiet, 1290, 1290, 1298},
        PredictionCase{"ThenEveryHundredth", {1000, 1100, 1200}, Then::kQuiet, 1298, 1298, 1299},
        // The seconds shown one hundredth late and on time again: still one steady period,
        // measured by its shorter reading.
        PredictionCase{"AHundredthEitherWay", {1000, 1101, 1200}, Then::kQuiet, 1290, 1290, 1297},
        PredictionCase{"TwoTicksAreNoPeriod", {1000, 1100}, Then::kQuiet, 1100, 1100, 1101},
        PredictionCase{"OffThePhase", {1000, 1100, 1200, 1310}, Then::kQuiet, 1310, 1310, 1311},
        PredictionCase{"OffThePhaseThenTwoSteady",
                       {1000, 1100, 1200, 1310, 1410, 1510},
                       Then::kQuiet,
                       1510,
                       1510,
                       1520},
        PredictionCase{"InputForgetsThePeriod", {1000, 1100, 1200}, Then::kActed, 1200, 1200, 1201},
        PredictionCase{"AChangeTheClockDidNotMake",
                       {1000, 1100, 1200},
                       Then::kChangedWithoutTheClock,
                       1200,
                       1200,
                       1201},
        // Past midnight the moment counts from the new day's start.
        PredictionCase{
            "AcrossMidnight", {kDay - 250, kDay - 150, kDay - 50}, Then::kQuiet, 30, 40, 48},
        PredictionCase{"UpToMidnight",
                       {kDay - 250, kDay - 150, kDay - 50},
                       Then::kQuiet,
                       kDay - 10,
                       kDay - 10,
                       kDay}),
    [](const testing::TestParamInfo<PredictionCase>& info) { return info.param.name; });

}  // namespace
