// The idle policy: from the last pass of the program to run, wait for input, or wait for the clock.
#include "host/idle_policy.h"

#include <algorithm>
#include <cstdlib>

namespace host {

namespace {

// Two periods this close, in hundredths, are one steady period: the program works out the seconds
// it shows in single precision, which now and then moves a change one hundredth later, so that
// one period reads one short and the next one long.
constexpr int32_t kPeriodTolerance = 2;

// The host wakes this many hundredths before the change the steady period predicts and steps the
// rest one hundredth at a time, as it does with no prediction: the shorter of two periods is never
// longer than the true one, a change that comes a hundredth late makes the next come a hundredth
// early, and a wake that came late can make the latest change look a hundredth later than it was.
constexpr int32_t kWakeEarly = 2;

// The hundredths of the day from one reading forward to another, across midnight if need be.
int32_t Forward(int32_t from, int32_t to) {
  return ((to - from) % kCentisecondsPerDay + kCentisecondsPerDay) % kCentisecondsPerDay;
}

}  // namespace

int32_t IdlePolicy::HundredthsToWait(InputWaiting waiting) const {
  if (!waiting.shown) {
    return -1;
  }
  const uint32_t pass = (recent_ | recent_ >> 8 | recent_ >> 16 | recent_ >> 24) & 0xFF;
  // Input waiting where the program never looks cannot change its pass: an open menu reads no
  // keys, so a key pressed meanwhile waits for the main loop.
  const bool inputSeen =
      ((pass & kPolledMouse) != 0 && waiting.mouse) || ((pass & kPolledKeys) != 0 && waiting.keys);
  if (inputSeen || (pass & (kChangedFrame | kActed)) != 0) {
    return 0;
  }
  if ((pass & kReadTime) == 0) {
    return -1;
  }
  // The pass reads the clock and nothing else: it can change only when the clock shows a new
  // hundredth, and, while the screen changes at a steady period, not before the next change is
  // due.
  if (ticks_ == 3) {
    const int32_t wake = std::min(period_, periodBefore_) - kWakeEarly;
    const int32_t since = Forward(lastTick_, readCentiseconds_);
    if (since < wake) {
      return wake - since;
    }
  }
  return 1;
}

IdleDecision IdlePolicy::WaitFrom(int32_t ahead, int64_t nowNs) const {
  const auto nowCentiseconds = static_cast<int32_t>(nowNs / kNsPerCentisecond);
  const int32_t since = Forward(readCentiseconds_, nowCentiseconds);
  if (since >= ahead) {
    // The clock shows that hundredth already, or went back: run now.
    return {};
  }
  const int64_t until = (int64_t{nowCentiseconds} + ahead - since) * kNsPerCentisecond;
  return {.action = IdleAction::kWaitUntil,
          .untilNsOfDay = std::min(until, nowNs + kLongestPredictedSleepNs)};
}

void IdlePolicy::NoteChangeAlone(uint32_t bits) {
  if ((bits & kReadTime) == 0) {
    // A change the clock did not make.
    ticks_ = 0;
    return;
  }
  if (ticks_ != 0) {
    periodBefore_ = period_;
    period_ = Forward(lastTick_, readCentiseconds_);
  }
  lastTick_ = readCentiseconds_;
  ticks_ = std::min(ticks_ + 1, 3);
  if (ticks_ == 3 && std::abs(period_ - periodBefore_) > kPeriodTolerance) {
    // Off the phase the period predicted: only the period that ends here is known.
    ticks_ = 2;
  }
}

}  // namespace host
