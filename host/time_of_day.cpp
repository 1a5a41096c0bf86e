// The local time of day: the calendar read once, then the steady clock.
#include "host/time_of_day.h"

#include <chrono>

#include "host/idle_policy.h"

namespace host {

namespace {

constexpr int64_t kNsPerSecond = 1'000'000'000;
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;
constexpr int64_t kNsPerDay = kSecondsPerDay * kNsPerSecond;

std::optional<int64_t> SystemCalendarNs() {
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) {
    return std::nullopt;
  }
  return int64_t{now.tv_sec} * kNsPerSecond + now.tv_nsec;
}

// Linux's monotonic clock stands still while the computer is suspended; its boot-time clock runs
// on, as a wall clock would, and neither is ever set.
int64_t SystemSteadyNs() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
    return int64_t{now.tv_sec} * kNsPerSecond + now.tv_nsec;
  }
#endif
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The floor, as machine/floor_div.h takes it, in the 64 bits that nanoseconds need.
int64_t FloorDiv64(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t FloorMod(int64_t a, int64_t b) {
  return a - FloorDiv64(a, b) * b;
}

}  // namespace

std::optional<int64_t> CalendarSecondOfDay(time_t moment) {
  tm local{};
#if defined(_WIN32)
  const bool known = localtime_s(&local, &moment) == 0;
#else
  const bool known = localtime_r(&moment, &local) != nullptr;
#endif
  if (!known) {
    return std::nullopt;
  }
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

ClockSources SystemClocks(LocalSecondOfDay local) {
  return {.calendarNs = SystemCalendarNs, .steadyNs = SystemSteadyNs, .local = local};
}

int64_t TimeOfDay::Ns() {
  const int64_t steady = sources_.steadyNs();
  if (!started_) {
    started_ = true;
    startSteadyNs_ = steady;
    // Should the system not tell the time, the clock starts from the epoch.
    const int64_t calendar = sources_.calendarNs().value_or(0);
    const int64_t second = FloorDiv64(calendar, kNsPerSecond);
    const auto moment = static_cast<time_t>(second);
    // A time the calendar cannot hold: the day's seconds in universal time are still a clock.
    const int64_t secondOfDay = sources_.local(moment).value_or(FloorMod(second, kSecondsPerDay));
    startNsOfDay_ = secondOfDay * kNsPerSecond + (calendar - second * kNsPerSecond);
  }
  return FloorMod(startNsOfDay_ + (steady - startSteadyNs_), kNsPerDay);
}

int32_t TimeOfDay::Centiseconds() {
  return static_cast<int32_t>(Ns() / kNsPerCentisecond);
}

}  // namespace host
