// The SDL host's bell: a short square wave of about 2 kHz, played by a thread of the bell's own
// on a sound device open only while it plays.
#pragma once

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "host/bell_queue.h"
#include "host/moments.h"

namespace host::sdl {

// Starting SDL's sound, and opening and closing a device, each take from a few to tens of
// milliseconds, and closing waits on SDL's audio thread: the program's thread never waits for
// them. It only hands beeps over.
class Bell {
 public:
  // Called once SDL is running.
  Bell();
  ~Bell();
  Bell(const Bell&) = delete;
  Bell& operator=(const Bell&) = delete;

  // Called as the program asks for a beep.
  void Request();
  // Called once a pass, after the frame that goes with the beeps: hands over those to play now.
  void Ring(Clock::time_point now);
  // Called as the program ends: plays what is owed and what is still playing to its end, so that a
  // beep just before the end is heard; returns at once when nothing is.
  void Finish();

 private:
  // The bell's thread: sleeps until beeps come, opens the device for them, and closes it once they
  // have played; with no sound device, it ends and the bell is silent from then on.
  void Serve();
  // Starts the bell's thread; false when there is none to be had.
  bool StartThread();
  bool Play(const std::vector<BellRun>& runs);
  void PlayOut();
  bool OpenDevice();
  void CloseDevice();
  void FallSilent();
  // How long the device takes to play the samples still queued.
  Clock::duration Queued() const;

  // The program's thread's own.
  BellQueue queue_;
  // An SDL thread, since SDL keeps what each thread's calls leave behind until an SDL thread ends.
  SDL_Thread* thread_ = nullptr;

  // What the two threads hand each other, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<BellRun> handed_;
  Clock::time_point restAt_;
  bool finishing_ = false;
  bool silent_ = false;

  // The bell's thread's own, once it runs.
  bool audioStarted_ = false;
  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0;
  int deviceSamples_ = 0;
  // A full beep's tone, whose start a shorter one plays, and a full gap's silence.
  std::vector<int16_t> tone_;
  std::vector<int16_t> gap_;
};

}  // namespace host::sdl
