// The bell's queue: which beeps a host plays and how long each, each after the one before with its
// gap, shortened while the sound is behind the program, and when its sound may rest again.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "host/bell_queue.h"

namespace {

using host::BellQueue;
using std::chrono::milliseconds;

// At `atMs`, `asks` beeps asked for, then the host takes what to play: `beeps` beeps of a tone of
// `toneMs` and a gap of `gapMs` each.
struct Pass {
  int atMs;
  int asks;
  int beeps;
  int toneMs = 0;
  int gapMs = 0;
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

// A full beep lasts 60 ms and its gap 30, the shortest 20 and 10; the sound falls at most 270 ms
// behind before beeps are shortened, and rests 250 ms after the last has played.
const BellCase kCases[] = {
    {"one_beep_plays_at_once_in_full", {{0, 1, 1, 60, 30, 340}}},
    {"nothing_asked_nothing_plays", {{0, 0, 0}, {500, 0, 0}}},
    {"three_at_once_play_in_full", {{0, 3, 3, 60, 30, 520}}},
    {"more_at_once_share_the_lag_allowed", {{0, 4, 4, 45, 22, 518}, {1000, 5, 5, 36, 18, 1520}}},
    {"beeps_asked_pass_by_pass_are_shortened_once_the_sound_is_behind",
     {{0, 1, 1, 60, 30, 340},
      {10, 1, 1, 60, 30, 430},
      {20, 1, 1, 60, 30, 520},
      {30, 1, 1, 20, 10, 550}}},
    // The two title-bar boxes clicked in turn: every beep sounds, the last 270 ms after its ask.
    {"eight_asked_within_207_ms_all_sound",
     {{0, 1, 1, 60, 30, 340},
      {30, 1, 1, 60, 30, 430},
      {59, 1, 1, 60, 30, 520},
      {89, 1, 1, 60, 29, 609},
      {118, 1, 1, 20, 10, 639},
      {148, 1, 1, 20, 10, 669},
      {177, 1, 1, 20, 10, 699},
      {207, 1, 1, 20, 10, 729}}},
    {"a_beep_asked_while_one_plays_follows_it_gap_kept",
     {{0, 1, 1, 60, 30, 340}, {45, 1, 1, 60, 30, 430}}},
    {"a_beep_asked_after_the_last_has_played_starts_at_once_in_full",
     {{0, 1, 1, 60, 30, 340}, {500, 1, 1, 60, 30, 840}}},
    {"a_burst_long_after_the_last_rings_in_full_again",
     {{0, 3, 3, 60, 30, 520}, {2000, 3, 3, 60, 30, 2520}}},
    // 33 of the shortest fill the second the sound may be behind; a beep that would sound later
    // than that is dropped, and once some have played there is room again.
    {"a_burst_beyond_a_second_of_the_shortest_loses_the_rest",
     {{0, 40, 33, 20, 10, 1240}, {1, 1, 0}, {500, 1, 1, 20, 10, 1270}}},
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
      EXPECT_EQ(run.toneMs, pass.toneMs) << "at " << pass.atMs << " ms";
      EXPECT_EQ(run.gapMs, pass.gapMs) << "at " << pass.atMs << " ms";
      EXPECT_EQ(run.restAt - start, milliseconds(pass.restAtMs)) << "at " << pass.atMs << " ms";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Passes, BellQueueTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BellCase>& info) {
                           return info.param.name;
                         });

}  // namespace
