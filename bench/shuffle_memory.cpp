// The shuffle's speed with no window: the program on the memory host, the left title-bar box
// pressed by script, every walk step counted at its driver poll for the time given (2 s unless
// told), then a key and Escape to end the shuffle and the program.
// Prints: steps N moves N seconds S
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>

#include "app/entry.h"
#include "game/game_state.h"
#include "host/memory_host.h"

namespace {

using Clock = std::chrono::steady_clock;

// Looking at the clock on every poll would be measured too; once per this many polls is enough.
constexpr int kPollsPerClockCheck = 4096;
// The first poll is the main loop's, which sees the press; every later one is a step of the walk.
constexpr int kFirstStepPoll = 2;

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: shuffle_memory [SECONDS]\n");
    return 2;
  }
  const auto duration =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));

  host::MemoryHost host;
  host.pollLimit = std::numeric_limits<int>::max();
  host.mouse = {{262, 120, 1}, {262, 120, 0}};
  Clock::time_point start;
  Clock::time_point end;
  int64_t steps = 0;
  int64_t moves = 0;
  int16_t blankCol = 0;
  int16_t blankRow = 0;
  bool stopped = false;
  host.onPoll = [&](host::MemoryHost& h) {
    // The test host logs every driver call; kept, the log would grow by the million.
    h.driverCalls.clear();
    if (stopped || h.polls < kFirstStepPoll) {
      return;
    }
    if (h.polls == kFirstStepPoll) {
      start = Clock::now();
      blankCol = game.blankCol;
      blankRow = game.blankRow;
      return;
    }
    if (game.blankCol != blankCol || game.blankRow != blankRow) {
      ++moves;
      blankCol = game.blankCol;
      blankRow = game.blankRow;
    }
    if (h.polls % kPollsPerClockCheck != 0) {
      return;
    }
    const Clock::time_point now = Clock::now();
    if (now - start < duration) {
      return;
    }
    end = now;
    steps = h.polls - kFirstStepPoll;
    stopped = true;
    // The first key ends the shuffle, the second the program.
    h.keys.emplace(h.polls, "x");
    h.keys.emplace(h.polls, "\x1B");
  };

  machine::Machine machine(host);
  const int status = RunEntry(machine, std::cerr);
  if (status != 0 || !stopped) {
    std::fprintf(stderr, "shuffle_memory: the program ended early (status %d)\n", status);
    return 1;
  }
  std::printf("steps %lld moves %lld seconds %.6f\n", static_cast<long long>(steps),
              static_cast<long long>(moves), std::chrono::duration<double>(end - start).count());
  return 0;
}
