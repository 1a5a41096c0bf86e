// The bell's queue: which beeps a host plays, at most three at a time, each after the one before
// with its gap, and when its sound may rest again.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "host/bell_queue.h"

namespace {

using host::BellQueue;
using std::chrono::milliseconds;

// At `atMs`, `asks` beeps asked for, then the host takes what to play.
struct Pass {
  int atMs;
  int asks;
  int beeps;
  // When the sound may rest, given only when something plays.
  int restAtMs = 0;
};

struct BellCase {
  std::string name;
  std::vector<Pass> passes;
};

void PrintTo(const BellCase& c, std::ostream* os) {
  *os << c.name;
}

// A beep lasts 60 ms and its gap 30; the sound rests 250 ms after the last has played.
const BellCase kCases[] = {
    {"one_beep_plays_at_once", {{0, 1, 1, 340}}},
    {"nothing_asked_nothing_plays", {{0, 0, 0}, {500, 0, 0}}},
    {"a_burst_is_cut_to_three", {{0, 5, 3, 520}}},
    {"three_asked_one_pass_at_a_time_the_fourth_is_dropped",
     {{0, 1, 1, 340}, {10, 1, 1, 430}, {20, 1, 1, 520}, {30, 1, 0}}},
    {"a_beep_dropped_while_three_wait_does_not_come_back_later",
     {{0, 3, 3, 520}, {30, 1, 0}, {400, 0, 0}}},
    {"the_first_of_three_still_counts_until_its_gap_has_passed", {{0, 3, 3, 520}, {89, 1, 0}}},
    {"once_the_first_of_three_has_played_one_more_fits_after_the_last",
     {{0, 3, 3, 520}, {90, 2, 1, 610}}},
    {"a_beep_asked_while_one_plays_follows_it_gap_kept", {{0, 1, 1, 340}, {45, 1, 1, 430}}},
    {"a_beep_asked_after_the_last_has_played_starts_at_once", {{0, 1, 1, 340}, {500, 1, 1, 840}}},
    {"a_burst_long_after_the_last_rings_in_full_again", {{0, 4, 3, 520}, {2000, 4, 3, 2520}}},
};

class BellQueueTest : public testing::TestWithParam<BellCase> {};

TEST_P(BellQueueTest, PlaysWhatFits) {
  BellQueue queue;
  const host::Clock::time_point start{std::chrono::hours(1)};
  for (const Pass& pass : GetParam().passes) {
    for (int i = 0; i < pass.asks; ++i) {
      queue.Ask();
    }
    const host::BellRun run = queue.Take(start + milliseconds(pass.atMs));
    EXPECT_EQ(run.beeps, pass.beeps) << "at " << pass.atMs << " ms";
    if (pass.beeps > 0) {
      EXPECT_EQ(run.restAt - start, milliseconds(pass.restAtMs)) << "at " << pass.atMs << " ms";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Passes, BellQueueTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BellCase>& info) {
                           return info.param.name;
                         });

}  // namespace
