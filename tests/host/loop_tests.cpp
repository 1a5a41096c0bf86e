// The host loop on a fake clock and a fake display: when it runs on, looks for input, presents and
// sleeps, for programs busy, free and watching the clock, at a poll and through a pause.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/host_loop.h"
#include "host/memory_host.h"
#include "machine/machine.h"

namespace {

using host::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr int32_t kClock = 4'567'890;  // 12:41:18.90
// The fake time of day starts a quarter of the way into the hundredth the program reads.
constexpr int64_t kStartNsOfDay = kClock * host::kNsPerCentisecond + 2'500'000;
// Well after the steady clock's epoch, so that the loop's first look is due at once.
const Clock::time_point kStart = Clock::time_point{} + std::chrono::seconds(100);

std::string At(Clock::time_point t) {
  char text[32];
  std::snprintf(text, sizeof text, "%g",
                std::chrono::duration<double, std::milli>(t - kStart).count());
  return text;
}

// The host's side, with a clock that moves only when the loop sleeps or the program runs, and a
// display that has at most one frame to present, due at a moment.
struct FakeSide {
  Clock::time_point now = kStart;
  std::optional<Clock::time_point> frameDue;
  std::optional<Clock::time_point> inputAt;
  // Until then the window is hidden.
  std::optional<Clock::time_point> shownAt;
  std::vector<std::string> log;
  mutable int64_t clockReads = 0;

  Clock::time_point Now() const {
    ++clockReads;
    return now;
  }
  int64_t NsOfDay() const {
    return kStartNsOfDay +
           std::chrono::duration_cast<std::chrono::nanoseconds>(now - kStart).count();
  }
  bool Shown() const { return !shownAt; }
  void DoWhatIsDue(machine::Machine&, Clock::time_point at) {
    // Logged at the true time, which is later than `at` where the loop ran on an earlier reading.
    if (frameDue && at >= *frameDue) {
      log.push_back("present@" + At(now));
      frameDue.reset();
    }
  }
  std::optional<Clock::time_point> NextMoment(const machine::Machine&) const { return frameDue; }
  void Wait(machine::Machine& machine, std::optional<Clock::time_point> until) {
    log.push_back(until ? "sleep<" + At(*until) : "sleep");
    if (shownAt && (!inputAt || *shownAt < *inputAt) && (!until || *shownAt <= *until)) {
      now = *shownAt;
      shownAt.reset();
      log.push_back("shown@" + At(now));
    } else if (inputAt && (!until || *inputAt <= *until)) {
      now = *inputAt;
      inputAt.reset();
      machine.mouse.Update({100, 100, 0});
      log.push_back("input@" + At(now));
    } else if (until) {
      now = std::max(now, *until);
    } else {
      throw std::runtime_error("slept with nothing to wake it");
    }
  }
  void TakeInput(machine::Machine&) { log.push_back("look@" + At(now)); }
  Clock::duration InputCheckInterval() const { return milliseconds(1); }
};

// What the program does between two polls.
enum class Pass { kBusy, kFree, kWatchingTheClock };

struct PumpCase {
  std::string name;
  Pass pass;
  int pumps;
  microseconds between;  // how long the program runs from one poll to the next
  std::optional<microseconds> frameDue;
  std::optional<microseconds> inputAt;
  std::vector<std::string> expected;
  std::optional<microseconds> shownAt = std::nullopt;  // the window hidden until then
};

void PrintTo(const PumpCase& c, std::ostream* os) {
  *os << c.name;
}

// The loop's policy counts a program as busy until it has seen four polls; a free program's
// fourth poll is the first that may sleep.
std::vector<PumpCase> PumpCases() {
  return {
      {"ABusyProgramRunsOnAndLooksOncePerMillisecond",
       Pass::kBusy,
       10,
       microseconds(300),
       std::nullopt,
       std::nullopt,
       {"look@0", "look@1.2", "look@2.4"}},
      {"AFreeProgramSleepsUntilInputComes",
       Pass::kFree,
       4,
       microseconds(0),
       std::nullopt,
       milliseconds(5),
       {"look@0", "sleep", "input@5"}},
      {"AFrameDueWakesItToPresentAndItSleepsOn",
       Pass::kFree,
       4,
       microseconds(0),
       milliseconds(16),
       milliseconds(40),
       {"look@0", "sleep<16", "present@16", "sleep", "input@40"}},
      {"AClockWatcherSleepsUntilTheNextHundredth",
       Pass::kWatchingTheClock,
       4,
       microseconds(0),
       std::nullopt,
       std::nullopt,
       {"look@0", "sleep<7.5"}},
      {"AFrameBeforeTheHundredthIsPresentedOnTheWay",
       Pass::kWatchingTheClock,
       4,
       microseconds(0),
       milliseconds(3),
       std::nullopt,
       {"look@0", "sleep<3", "present@3", "sleep<7.5"}},
      {"InputBeforeTheHundredthEndsTheSleep",
       Pass::kWatchingTheClock,
       4,
       microseconds(0),
       std::nullopt,
       milliseconds(2),
       {"look@0", "sleep<7.5", "input@2"}},
  };
}

class LoopPump : public testing::TestWithParam<PumpCase> {};

TEST_P(LoopPump, SleepsOnlyUntilSomethingCanChangeTheNextPass) {
  // Given a program that passes between its polls as the case has it,
  const PumpCase& c = GetParam();
  host::MemoryHost memory;
  memory.clock = kClock;
  machine::Machine machine(memory);
  FakeSide side;
  if (c.frameDue) {
    side.frameDue = kStart + *c.frameDue;
  }
  if (c.inputAt) {
    side.inputAt = kStart + *c.inputAt;
  }
  if (c.shownAt) {
    side.shownAt = kStart + *c.shownAt;
  }
  host::HostLoop loop;
  // when the loop has its say at each poll,
  for (int i = 0; i < c.pumps; ++i) {
    if (i > 0) {
      side.now += c.between;
    }
    if (c.pass == Pass::kBusy) {
      machine.Random();
    } else if (c.pass == Pass::kWatchingTheClock) {
      machine.SecondsSinceMidnight();
    }
    ASSERT_NO_THROW(loop.Pump(side, machine, machine::PollKind::kMouse)) << "at poll " << i;
  }
  // it presents, looks and sleeps just when the state asks for it.
  EXPECT_EQ(side.log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Programs, LoopPump, testing::ValuesIn(PumpCases()),
                         [](const testing::TestParamInfo<PumpCase>& info) {
                           return info.param.name;
                         });

// The fastest shuffle polls every few tens of nanoseconds; a display frame is due once in 16 ms.
TEST(LoopPump, ABusyProgramReadsTheClockOncePerManyPollsAndStillServesOnTime) {
  // Given a busy program polling every 50 ns for 5.5 ms, with a frame due 2 ms in,
  host::MemoryHost memory;
  machine::Machine machine(memory);
  FakeSide side;
  side.frameDue = kStart + milliseconds(2);
  host::HostLoop loop;
  const auto pumps = [&](int count, Clock::duration between) {
    for (int i = 0; i < count; ++i) {
      side.now += between;
      machine.Random();
      loop.Pump(side, machine, machine::PollKind::kMouse);
    }
  };
  constexpr int kFastPolls = 110'000;
  pumps(kFastPolls, std::chrono::nanoseconds(50));
  // the loop reads the clock for a small share of the polls,
  EXPECT_LT(side.clockReads, kFastPolls / 50);
  // yet presents the frame and looks for input (once a millisecond) within a tenth of a
  // millisecond of their moments.
  const std::vector<std::pair<std::string, double>> expected = {
      {"look", 0}, {"look", 1}, {"present", 2}, {"look", 2}, {"look", 3}, {"look", 4}, {"look", 5}};
  ASSERT_EQ(side.log.size(), expected.size()) << testing::PrintToString(side.log);
  for (size_t i = 0; i < expected.size(); ++i) {
    const std::string& entry = side.log[i];
    const size_t at = entry.find('@');
    EXPECT_EQ(entry.substr(0, at), expected[i].first);
    EXPECT_GE(std::stod(entry.substr(at + 1)), expected[i].second) << entry;
    EXPECT_LE(std::stod(entry.substr(at + 1)), expected[i].second + 0.1) << entry;
  }
  // When its polls come slower, it soon reads the clock at every one of them again.
  pumps(300, microseconds(300));
  const int64_t readsBefore = side.clockReads;
  pumps(100, microseconds(300));
  EXPECT_GE(side.clockReads - readsBefore, 100);
}

struct PauseCase {
  std::string name;
  microseconds duration;
  std::optional<microseconds> inputAt;
  std::vector<std::string> expected;
};

void PrintTo(const PauseCase& c, std::ostream* os) {
  *os << c.name;
}

class LoopPause : public testing::TestWithParam<PauseCase> {};

TEST_P(LoopPause, ShowsTheMoveFirstAndTakesInputUntilItsEnd) {
  // Given a move just made, a frame due now,
  const PauseCase& c = GetParam();
  host::MemoryHost memory;
  machine::Machine machine(memory);
  FakeSide side;
  side.frameDue = kStart;
  if (c.inputAt) {
    side.inputAt = kStart + *c.inputAt;
  }
  host::HostLoop loop;
  // when the program pauses,
  loop.Pause(side, machine, c.duration);
  // the frame is presented at once, the pause lasts its length and input is taken on the way.
  EXPECT_EQ(side.log, c.expected);
  EXPECT_EQ(side.now, kStart + c.duration);
  EXPECT_EQ(machine.mouse.HasPending(), c.inputAt.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, LoopPause,
    testing::Values(PauseCase{"Nought", microseconds(0), std::nullopt, {"present@0"}},
                    PauseCase{"Quiet", milliseconds(20), std::nullopt, {"present@0", "sleep<20"}},
                    PauseCase{"WithInput",
                              milliseconds(20),
                              milliseconds(5),
                              {"present@0", "sleep<20", "input@5", "sleep<20"}}),
    [](const testing::TestParamInfo<PauseCase>& info) { return info.param.name; });

TEST(WaitMs, RoundsUpToWholeMillisecondsAndNeverNought) {
  EXPECT_EQ(host::WaitMs(microseconds(1)), 1);
  EXPECT_EQ(host::WaitMs(microseconds(1000)), 1);
  EXPECT_EQ(host::WaitMs(microseconds(1001)), 2);
  EXPECT_EQ(host::WaitMs(microseconds(0)), 1);
  EXPECT_EQ(host::WaitMs(-milliseconds(5)), 1);
}

}  // namespace
