// The local time of day from the system clock and the calendar.
#include "host/time_of_day.h"

#include "host/idle_policy.h"

namespace host {

namespace {

constexpr int64_t kNsPerSecond = 1'000'000'000;
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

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

int64_t TimeOfDay::Ns() {
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) {
    // Only a bad clock id or buffer can fail here; should it happen, the clock stands at midnight.
    return 0;
  }
  if (now.tv_sec != second_) {
    second_ = now.tv_sec;
    // A time the calendar cannot hold: the day's seconds in universal time are still a clock.
    secondOfDay_ = local_(now.tv_sec).value_or(now.tv_sec % kSecondsPerDay);
  }
  return secondOfDay_ * kNsPerSecond + now.tv_nsec;
}

int32_t TimeOfDay::Centiseconds() {
  return static_cast<int32_t>(Ns() / kNsPerCentisecond);
}

}  // namespace host
