// This computer's local time of day, as the machine's clock reads it.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace host {

// The seconds since local midnight at a moment of the system clock, or none when the calendar
// cannot place it.
using LocalSecondOfDay = std::optional<int64_t> (*)(time_t moment);

// The C library's calendar.
std::optional<int64_t> CalendarSecondOfDay(time_t moment);

// A running clock asks several times in each hundredth; the calendar is asked once a second,
// since the local time of a second is the same however often it is looked up.
class TimeOfDay {
 public:
  explicit TimeOfDay(LocalSecondOfDay local) : local_(local) {}

  // Nanoseconds since local midnight.
  int64_t Ns();
  // Whole hundredths of a second since local midnight.
  int32_t Centiseconds();

 private:
  LocalSecondOfDay local_;
  time_t second_ = -1;
  int64_t secondOfDay_ = 0;
};

}  // namespace host
