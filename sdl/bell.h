// The SDL host's bell: a short square wave of about 2 kHz, on a sound device open only while it
// plays.
#pragma once

#include <SDL.h>

#include <chrono>
#include <optional>
#include <vector>

namespace host::sdl {

using Clock = std::chrono::steady_clock;

class Bell {
 public:
  Bell() = default;
  ~Bell();
  Bell(const Bell&) = delete;
  Bell& operator=(const Bell&) = delete;

  // Finds out whether there is a sound device, once. Start-up is timed to the first frame, so the
  // host calls this after it; beeps asked for before wait for it.
  void Start();
  bool Started() const { return state_ != State::kNotYet; }

  // One beep more to play; never blocks.
  void Request();
  // Plays the beeps asked for, and closes the device once they have played. True when it opened
  // the device, which may bring SDL events of its own.
  bool Ring(Clock::time_point now);
  // Called as the program ends: plays what is owed and what is still playing to its end, so that a
  // beep just before the end is heard; returns at once when nothing is.
  void Finish();
  // While the device is open: the moment to look at it again.
  std::optional<Clock::time_point> NextMoment() const;

 private:
  enum class State { kNotYet, kOpen, kClosed, kSilent };

  bool OpenDevice();
  void CloseDevice();
  void FallSilent();

  State state_ = State::kNotYet;
  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0;
  int deviceSamples_ = 0;
  std::vector<int16_t> beep_;
  int owed_ = 0;
  Clock::time_point closeAt_;
};

}  // namespace host::sdl
