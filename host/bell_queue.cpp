// The bell's one queue: a beep plays after those before it, and no more than the limit wait.
#include "host/bell_queue.h"

#include <algorithm>
#include <utility>

#include "host/bell_tone.h"

namespace host {

namespace {

constexpr Clock::duration kBeepLength = std::chrono::milliseconds(kBellToneMs + kBellGapMs);

}  // namespace

void BellQueue::Ask() {
  asked_ = std::min(asked_ + 1, kMaxBellsQueued);
}

BellRun BellQueue::TakeAsked(Clock::time_point now) {
  const int asked = std::exchange(asked_, 0);
  // A beep still in its gap counts: the next one may not start before the gap has passed.
  const Clock::duration left = std::max(playedAt_ - now, Clock::duration::zero());
  const auto sounding = static_cast<int>((left + kBeepLength - Clock::duration(1)) / kBeepLength);
  const int beeps = std::min(asked, kMaxBellsQueued - sounding);
  if (beeps <= 0) {
    return {};
  }
  playedAt_ = std::max(playedAt_, now) + beeps * kBeepLength;
  return {.beeps = beeps, .restAt = playedAt_ + std::chrono::milliseconds(kBellRestMs)};
}

}  // namespace host
