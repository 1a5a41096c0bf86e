// The local time of day from the system clock and the calendar.
#include "hosts/time_of_day.h"

#include "hosts/idle_policy.h"

namespace host {

namespace {

constexpr int64_t kNsPerSecond = 1'000'000'000;
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

}  // namespace

int64_t TimeOfDay::Ns() {
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) {
    // Only a bad clock id or buffer can fail here; should it happen, the clock stands at midnight.
    return 0;
  }
  if (now.tv_sec != second_) {
    second_ = now.tv_sec;
    tm local{};
#if defined(_WIN32)
    const bool known = localtime_s(&local, &now.tv_sec) == 0;
#else
    const bool known = localtime_r(&now.tv_sec, &local) != nullptr;
#endif
    if (known) {
      secondOfDay_ = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    } else {
      // A time the calendar cannot hold: the day's seconds in universal time are still a clock.
      secondOfDay_ = now.tv_sec % kSecondsPerDay;
    }
  }
  return secondOfDay_ * kNsPerSecond + now.tv_nsec;
}

int32_t TimeOfDay::Centiseconds() {
  return static_cast<int32_t>(Ns() / kNsPerCentisecond);
}

}  // namespace host
