// The machine's time of day: the local time at the first question, then only the steady clock,
// whatever the calendar clock or the time zone's rules do meanwhile.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/time_of_day.h"

namespace {

constexpr int64_t kNs = 1'000'000'000;
constexpr int64_t kHour = 3600;
// 2026-10-25 00:59:56 UTC: four seconds before Berlin's summer time ends, 02:59:56 local.
constexpr int64_t kBeforeSummerEnds = 1792889996;

// The fake system: a calendar clock and a steady clock the table moves, and a time zone whose
// offset from universal time changes at one moment.
struct FakeSystem {
  std::optional<int64_t> calendarNs;
  int64_t steadyNs = 0;
  int64_t offsetBefore = 0;
  int64_t offsetAfter = 0;
  int64_t changeAt = 0;
  bool placeable = true;
};
FakeSystem fake;

std::optional<int64_t> FakeCalendarNs() {
  return fake.calendarNs;
}
int64_t FakeSteadyNs() {
  return fake.steadyNs;
}
std::optional<int64_t> FakeLocal(time_t moment) {
  if (!fake.placeable) {
    return std::nullopt;
  }
  const int64_t local = moment + (moment < fake.changeAt ? fake.offsetBefore : fake.offsetAfter);
  return ((local % 86400) + 86400) % 86400;
}

// After the steady clock has run `steadyMs` and the calendar clock `calendarMs` (which a clock set
// by hand makes differ), the machine reads `centiseconds`.
struct Reading {
  int64_t steadyMs;
  int64_t calendarMs;
  int32_t centiseconds;
};

struct TimeCase {
  std::string name;
  std::optional<int64_t> startNs;
  int64_t offsetBefore;
  int64_t offsetAfter;
  int64_t changeAt;
  bool placeable;
  std::vector<Reading> readings;
};

void PrintTo(const TimeCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr int32_t Cs(int h, int m, int s, int cs = 0) {
  return ((h * 60 + m) * 60 + s) * 100 + cs;
}

const TimeCase kCases[] = {
    {"local_time_at_the_start_in_hundredths",
     {kBeforeSummerEnds * kNs + 257'000'000},
     2 * kHour,
     2 * kHour,
     0,
     true,
     {{0, 0, Cs(2, 59, 56, 25)}, {9, 9, Cs(2, 59, 56, 26)}}},
    {"summer_time_ends_during_a_game",
     {kBeforeSummerEnds * kNs},
     2 * kHour,
     1 * kHour,
     kBeforeSummerEnds + 4,
     true,
     {{0, 0, Cs(2, 59, 56)}, {8000, 8000, Cs(3, 0, 4)}}},
    {"summer_time_starts_during_a_game",
     {kBeforeSummerEnds * kNs},
     1 * kHour,
     2 * kHour,
     kBeforeSummerEnds + 4,
     true,
     {{0, 0, Cs(1, 59, 56)}, {8000, 8000, Cs(2, 0, 4)}}},
    {"the_calendar_clock_set_back_by_hand",
     {kBeforeSummerEnds * kNs},
     0,
     0,
     0,
     true,
     {{0, 0, Cs(0, 59, 56)}, {3000, -7200'000, Cs(0, 59, 59)}, {8000, -7195'000, Cs(1, 0, 4)}}},
    {"the_calendar_clock_stepped_forward",
     {kBeforeSummerEnds * kNs},
     0,
     0,
     0,
     true,
     {{0, 0, Cs(0, 59, 56)}, {500, 86400'000, Cs(0, 59, 56, 50)}}},
    {"midnight_passes_after_a_day_of_running",
     {(kBeforeSummerEnds - 3596) * kNs},
     -kHour,
     -kHour,
     0,
     true,
     {{0, 0, Cs(23, 0, 0)}, {3600'000 + 2500, 0, Cs(0, 0, 2, 50)}, {86400'000, 0, Cs(23, 0, 0)}}},
    {"a_moment_the_calendar_cannot_place_counts_in_universal_time",
     {kBeforeSummerEnds * kNs},
     kHour,
     kHour,
     0,
     false,
     {{0, 0, Cs(0, 59, 56)}, {1000, 1000, Cs(0, 59, 57)}}},
    {"no_calendar_clock_starts_from_the_epoch",
     std::nullopt,
     kHour,
     kHour,
     0,
     true,
     {{0, 0, Cs(1, 0, 0)}, {1230, 1230, Cs(1, 0, 1, 23)}}},
};

class TimeOfDayTest : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeOfDayTest, RunsByTheSteadyClockFromTheLocalTimeAtTheStart) {
  const TimeCase& c = GetParam();
  fake = {.calendarNs = c.startNs,
          .steadyNs = 5 * kNs,
          .offsetBefore = c.offsetBefore,
          .offsetAfter = c.offsetAfter,
          .changeAt = c.changeAt,
          .placeable = c.placeable};
  host::TimeOfDay clock(
      {.calendarNs = FakeCalendarNs, .steadyNs = FakeSteadyNs, .local = FakeLocal});
  for (const Reading& r : c.readings) {
    fake.steadyNs = 5 * kNs + r.steadyMs * 1'000'000;
    if (c.startNs) {
      fake.calendarNs = *c.startNs + r.calendarMs * 1'000'000;
    }
    EXPECT_EQ(clock.Centiseconds(), r.centiseconds) << "after " << r.steadyMs << " ms";
  }
}

INSTANTIATE_TEST_SUITE_P(Readings, TimeOfDayTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TimeCase>& info) {
                           return info.param.name;
                         });

}  // namespace
