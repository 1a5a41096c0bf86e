// The desktop's bell, played through SDL's disk driver, which writes what the sound device would
// have played into a file: every beep of a burst sounds, each as long as the queue says.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdl/bell.h"

namespace {

using host::Clock;
using host::sdl::Bell;

// The lengths, in samples, of the stretches of tone in what was played.
std::vector<size_t> TonesIn(const std::vector<int16_t>& samples) {
  std::vector<size_t> tones;
  size_t run = 0;
  for (const int16_t sample : samples) {
    if (sample != 0) {
      ++run;
    } else if (run > 0) {
      tones.push_back(run);
      run = 0;
    }
  }
  if (run > 0) {
    tones.push_back(run);
  }
  return tones;
}

TEST(Bell, EveryBeepOfABurstSoundsInTheLengthTheQueueGives) {
  const std::filesystem::path played =
      std::filesystem::temp_directory_path() / ("slide-bell-" + std::to_string(getpid()) + ".raw");
  ASSERT_EQ(SDL_setenv("SDL_AUDIODRIVER", "disk", 1), 0);
  ASSERT_EQ(SDL_setenv("SDL_DISKAUDIOFILE", played.c_str(), 1), 0);
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  {
    Bell bell;
    // Eight beeps asked 30 ms apart, as the two title-bar boxes clicked in turn ask for them; the
    // queue, told of the passes' moments, gives the first four in full and shortens the rest.
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 8; ++i) {
      bell.Request();
      bell.Ring(start + std::chrono::milliseconds(30 * i));
    }
    bell.Finish();
  }
  SDL_Quit();
  std::ifstream file(played, std::ios::binary);
  ASSERT_TRUE(file) << "the disk driver wrote no " << played;
  std::vector<int16_t> samples;
  int16_t sample = 0;
  while (file.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
    samples.push_back(sample);
  }
  file.close();
  std::filesystem::remove(played);

  // At 48 000 samples a second: 60 ms, and the shortest, 20 ms.
  const std::vector<size_t> expected = {2880, 2880, 2880, 2880, 960, 960, 960, 960};
  EXPECT_EQ(TonesIn(samples), expected);
}

}  // namespace
