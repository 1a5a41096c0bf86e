// The repeat clock: each repeat due at a whole number of intervals after the first, so that a
// late look at it neither loses repeats nor lets them drift.
#include "sdl/key_repeat.h"

#include <algorithm>

namespace host::sdl {

void KeyRepeat::Configure(int32_t rate, std::chrono::milliseconds delay) {
  enabled_ = rate > 0;
  if (enabled_) {
    interval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate;
  }
  delay_ = std::max<Clock::duration>(delay, Clock::duration::zero());
  if (!enabled_) {
    key_.reset();
  }
}

void KeyRepeat::Press(uint32_t key, bool repeats, Clock::time_point at) {
  if (!repeats) {
    return;
  }
  if (!enabled_) {
    key_.reset();
    return;
  }
  key_ = key;
  next_ = at + delay_;
}

void KeyRepeat::Release(uint32_t key) {
  if (key_ == key) {
    key_.reset();
  }
}

std::optional<Clock::time_point> KeyRepeat::NextMoment() const {
  if (!key_) {
    return std::nullopt;
  }
  return next_;
}

int KeyRepeat::TakeDue(Clock::time_point now) {
  if (!key_ || now < next_) {
    return 0;
  }
  const auto due = (now - next_) / interval_ + 1;
  next_ += due * interval_;
  return static_cast<int>(due);
}

}  // namespace host::sdl
