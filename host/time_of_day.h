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

// Where the clock comes from: the system's calendar clock, a clock that only runs forward, and
// the calendar that turns a moment into local time.
struct ClockSources {
  // Nanoseconds since the epoch; none when the system cannot tell.
  std::optional<int64_t> (*calendarNs)();
  // Nanoseconds since some fixed moment, never set back and never jumped forward.
  int64_t (*steadyNs)();
  LocalSecondOfDay local;
};

// The system's own clocks, and `local` for the calendar.
ClockSources SystemClocks(LocalSecondOfDay local);

// The old machine's clock knew nothing of daylight saving, and nobody set it during a game. So
// the local time is read once, at the first question, and from then on the clock runs by the
// steady clock alone: a change of the time zone's rules, a clock set by hand or stepped by NTP
// moves no game's clock. Midnight still comes every 24 hours of running.
class TimeOfDay {
 public:
  explicit TimeOfDay(ClockSources sources) : sources_(sources) {}
  explicit TimeOfDay(LocalSecondOfDay local) : TimeOfDay(SystemClocks(local)) {}

  // Nanoseconds since local midnight.
  int64_t Ns();
  // Whole hundredths of a second since local midnight.
  int32_t Centiseconds();

 private:
  ClockSources sources_;
  bool started_ = false;
  // The time of day, and the steady clock, at the first question.
  int64_t startNsOfDay_ = 0;
  int64_t startSteadyNs_ = 0;
};

}  // namespace host
