// This computer's local time of day, as the machine's clock reads it.
#pragma once

#include <cstdint>
#include <ctime>

namespace host {

// A running clock asks several times in each hundredth; the calendar is asked once a second,
// since the local time of a second is the same however often it is looked up.
class TimeOfDay {
 public:
  // Nanoseconds since local midnight.
  int64_t Ns();
  // Whole hundredths of a second since local midnight.
  int32_t Centiseconds();

 private:
  time_t second_ = -1;
  int64_t secondOfDay_ = 0;
};

}  // namespace host
