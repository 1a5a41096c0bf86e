// The idle policy alone, for what the memory host's standing clock cannot show: clocks that move
// on or back, input, a hidden window, a fresh policy, and when a running clock's next tick is due.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/idle_policy.h"
#include "tests/support/idle_decision.h"

namespace {

using host::IdleAction;
using host::IdleDecision;
using idle_decision::Describe;

constexpr int32_t kClock = 4'567'890;  // 12:41:18.90, standing still
constexpr int32_t kDay = host::kCentisecondsPerDay;
const host::IdleDecision kRun{};
const host::IdleDecision kWaitForInput{.action = host::IdleAction::kWaitForInput};
const host::IdleDecision kWaitForNextHundredth{
    .action = host::IdleAction::kWaitUntil, .untilNsOfDay = (kClock + 1) * host::kNsPerCentisecond};

TEST(IdlePolicy, AClockThatHasMovedOnOrBackRunsAtOnce) {
  host::IdlePolicy policy;
  machine::Activity readTheClock{.deeds = machine::Activity::kReadTime, .readCentiseconds = kClock};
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
  const machine::Activity busy{.deeds = machine::Activity::kChangedFrame |
                                        machine::Activity::kDrewRandom};
  const machine::Activity clock{.deeds = machine::Activity::kReadTime, .readCentiseconds = kClock};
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
        did.Did(machine::Activity::kReadTime)
            ? kWaitForNextHundredth
            : (did.Did(machine::Activity::kChangedFrame) ? kRun : kWaitForInput));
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
                {.deeds = static_cast<uint8_t>(machine::Activity::kReadTime |
                                               (changed ? machine::Activity::kChangedFrame : 0)),
                 .readCentiseconds = read});
  };
  for (int32_t tick : c.ticks) {
    pass(tick - 1, false);
    pass(tick, true);
  }
  if (c.then == PredictionCase::Then::kActed) {
    policy.Note(machine::PollKind::kMouse, {.deeds = machine::Activity::kGotInput});
  } else if (c.then == PredictionCase::Then::kChangedWithoutTheClock) {
    policy.Note(machine::PollKind::kMouse, {.deeds = machine::Activity::kChangedFrame});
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
