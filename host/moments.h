// Moments in a host: the one clock every host's loop, pointer, bell and frames run on, and the
// earlier of two moments at which a host has something to do, either of them perhaps none.
#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

namespace host {

// Steady, so that a clock set by hand or a change of summer time moves no wait.
using Clock = std::chrono::steady_clock;

template <typename TimePoint>
std::optional<TimePoint> Earliest(std::optional<TimePoint> a, std::optional<TimePoint> b) {
  if (!a || !b) {
    return a ? a : b;
  }
  return std::min(*a, *b);
}

}  // namespace host
