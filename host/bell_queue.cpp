// The bell's one queue: a beep plays after those before it, shortened while the sound is behind.
#include "host/bell_queue.h"

#include <algorithm>
#include <utility>

#include "host/bell_tone.h"

namespace host {

namespace {

using std::chrono::milliseconds;

constexpr int kFullMs = kBellToneMs + kBellGapMs;
constexpr int kShortestMs = kShortestBellToneMs + kShortestBellGapMs;
// More than this many can never sound in time; counting on would only risk the counter.
constexpr int kMostAsked = kLongestBellLagMs / kShortestMs;

}  // namespace

void BellQueue::Ask() {
  asked_ = std::min(asked_ + 1, kMostAsked);
}

BellRun BellQueue::TakeAsked(Clock::time_point now) {
  const int asked = std::exchange(asked_, 0);
  // What is still to play, the gap of the last beep included: the new beeps come after it.
  const auto behindMs = static_cast<int>(
      std::chrono::ceil<milliseconds>(std::max(playedAt_ - now, Clock::duration::zero())).count());
  const int beeps = std::min(asked, std::max(0, (kLongestBellLagMs - behindMs) / kShortestMs));
  if (beeps == 0) {
    return {};
  }
  // The beeps share what is left of the lag allowed, each as long as a full one at most.
  const int eachMs = std::clamp(std::max(kBellLagMs - behindMs, 0) / beeps, kShortestMs, kFullMs);
  const int gapMs = std::max(eachMs / 3, kShortestBellGapMs);
  playedAt_ = std::max(playedAt_, now) + milliseconds(beeps * eachMs);
  return {.beeps = beeps,
          .toneMs = eachMs - gapMs,
          .gapMs = gapMs,
          .restAt = playedAt_ + milliseconds(kBellRestMs)};
}

}  // namespace host
