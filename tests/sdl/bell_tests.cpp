// The desktop's bell, played through SDL's disk driver, which writes what the sound device would
// have played into a file: every beep of a burst sounds, each as long as the queue says, and the
// first beep is wholly queued before the device is set going.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/bell_tone.h"
#include "sdl/bell.h"

namespace {

// What each device had queued, in bytes, as it was set going: a device started before its samples
// came would play silence first. SDL's own call, taken in this program's place of it, says.
std::vector<Uint32> queuedAtStart;

}  // namespace

extern "C" void SDLCALL SDL_PauseAudioDevice(SDL_AudioDeviceID device, int pauseOn) {
  using Pause = void(SDLCALL*)(SDL_AudioDeviceID, int);
  static const auto real = reinterpret_cast<Pause>(dlsym(RTLD_NEXT, "SDL_PauseAudioDevice"));
  if (pauseOn == 0) {
    queuedAtStart.push_back(SDL_GetQueuedAudioSize(device));
  }
  real(device, pauseOn);
}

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

// What the disk driver wrote while `ring` rang a bell and ended it, as samples.
std::vector<int16_t> Played(const std::function<void(Bell&)>& ring) {
  const std::filesystem::path played =
      std::filesystem::temp_directory_path() / ("slide-bell-" + std::to_string(getpid()) + ".raw");
  EXPECT_EQ(SDL_setenv("SDL_AUDIODRIVER", "disk", 1), 0);
  EXPECT_EQ(SDL_setenv("SDL_DISKAUDIOFILE", played.c_str(), 1), 0);
  EXPECT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  {
    Bell bell;
    ring(bell);
    bell.Finish();
  }
  SDL_Quit();
  std::ifstream file(played, std::ios::binary);
  EXPECT_TRUE(file) << "the disk driver wrote no " << played;
  std::vector<int16_t> samples;
  int16_t sample = 0;
  while (file.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
    samples.push_back(sample);
  }
  file.close();
  std::filesystem::remove(played);
  return samples;
}

TEST(Bell, EveryBeepOfABurstSoundsInTheLengthTheQueueGives) {
  const std::vector<int16_t> samples = Played([](Bell& bell) {
    // Eight beeps asked 30 ms apart, as the two title-bar boxes clicked in turn ask for them; the
    // queue, told of the passes' moments, gives the first four in full and shortens the rest.
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 8; ++i) {
      bell.Request();
      bell.Ring(start + std::chrono::milliseconds(30 * i));
    }
  });
  // At 48 000 samples a second: 60 ms, and the shortest, 20 ms.
  const std::vector<size_t> expected = {2880, 2880, 2880, 2880, 960, 960, 960, 960};
  EXPECT_EQ(TonesIn(samples), expected);
}

// The device plays from the beep's first sample on. (SDL's device, opened paused, may write one
// buffer of silence before it is set going; nothing the bell does can be sooner than the open.)
TEST(Bell, ABeepIsQueuedWholeBeforeItsDeviceStarts) {
  queuedAtStart.clear();
  const std::vector<int16_t> samples = Played([](Bell& bell) {
    bell.Request();
    bell.Ring(Clock::now());
  });
  constexpr Uint32 kBeepBytes = 48 * (host::kBellToneMs + host::kBellGapMs) * sizeof(int16_t);
  EXPECT_EQ(queuedAtStart, std::vector<Uint32>{kBeepBytes});
  EXPECT_EQ(TonesIn(samples), std::vector<size_t>{2880});
}

}  // namespace
