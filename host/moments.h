// The earlier of two moments at which a host has something to do, either of them perhaps none.
#pragma once

#include <algorithm>
#include <optional>

namespace host {

template <typename TimePoint>
std::optional<TimePoint> Earliest(std::optional<TimePoint> a, std::optional<TimePoint> b) {
  if (!a || !b) {
    return a ? a : b;
  }
  return std::min(*a, *b);
}

}  // namespace host
