// The idle policy, run with the whole program on the memory host: in each state the benchmark
// measures, what a real host would do at the next poll — run, wait for input, or wait for the
// clock's next hundredth.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "hosts/idle_policy.h"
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

}  // namespace
