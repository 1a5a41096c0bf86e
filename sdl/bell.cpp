// The bell. An open SDL2 device keeps its audio thread busy, paused or not, silent or not, so the
// device is opened for a burst of beeps and closed once they have played; and SDL's sound is not
// started at all until the first beep, since most runs of a puzzle never ring, nor on a machine
// that surely has no sound device.
#include "sdl/bell.h"

#include <algorithm>
#include <utility>

#include "host/bell_tone.h"
#include "sdl/report.h"
#if !defined(_WIN32)
#include "sdl/sound_devices.h"
#endif

namespace host::sdl {

namespace {

constexpr int16_t kBeepAmplitude = 6000;
constexpr int64_t kNsPerSecond = 1'000'000'000;
// At the end: how much longer than its samples last a beep may take to play, and how often the
// queue is looked at meanwhile.
constexpr Clock::duration kFinishSlack = std::chrono::milliseconds(80);
constexpr uint32_t kFinishStepMs = 2;

}  // namespace

// SDL tells of each sound device it finds; nothing here asks, and the events would only wake the
// program's thread.
Bell::Bell() {
  SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
  SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
}

Bell::~Bell() {
  Finish();
}

void Bell::Request() {
  queue_.Ask();
}

void Bell::Ring(Clock::time_point now) {
  const BellRun run = queue_.Take(now);
  if (run.beeps == 0) {
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    if (silent_) {
      return;
    }
    handed_.push_back(run);
    restAt_ = run.restAt;
  }
  if (thread_ != nullptr) {
    wake_.notify_one();
    return;
  }
  if (!StartThread()) {
    // No thread to play it on is no sound device to play it on.
    const std::lock_guard lock(mutex_);
    silent_ = true;
  }
}

void Bell::Finish() {
  const BellRun run = queue_.Take(Clock::now());
  bool start = false;
  {
    const std::lock_guard lock(mutex_);
    finishing_ = true;
    if (!silent_ && run.beeps > 0) {
      handed_.push_back(run);
    }
    start = !handed_.empty() && thread_ == nullptr;
  }
  if (start && !StartThread()) {
    return;
  }
  if (thread_ != nullptr) {
    wake_.notify_one();
    SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
  }
}

bool Bell::StartThread() {
  thread_ = SDL_CreateThread(
      [](void* bell) {
        static_cast<Bell*>(bell)->Serve();
        return 0;
      },
      "slide bell", this);
  return thread_ != nullptr;
}

void Bell::Serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!handed_.empty()) {
      const std::vector<BellRun> runs = std::exchange(handed_, {});
      lock.unlock();
      const bool played = Play(runs);
      lock.lock();
      if (!played) {
        silent_ = true;
        lock.unlock();
        FallSilent();
        return;
      }
    } else if (finishing_) {
      lock.unlock();
      PlayOut();
      return;
    } else if (device_ == 0) {
      wake_.wait(lock);
    } else if (wake_.wait_until(lock, restAt_) == std::cv_status::timeout && handed_.empty() &&
               !finishing_) {
      lock.unlock();
      // A device slow to start may still be playing; it is looked at again once it has played.
      const Clock::duration queued = Queued();
      if (queued == Clock::duration::zero()) {
        CloseDevice();
      }
      lock.lock();
      restAt_ = std::max(restAt_, Clock::now() + queued + std::chrono::milliseconds(kBellRestMs));
    }
  }
}

// No sound device is no error: the bell stays silent for the rest of the run.
bool Bell::Play(const std::vector<BellRun>& runs) {
  const bool opening = device_ == 0;
  if (opening && !OpenDevice()) {
    return false;
  }
  const auto samples = [this](int ms) {
    return static_cast<uint32_t>(int64_t{sampleRate_} * ms / 1000) * sizeof(int16_t);
  };
  for (const BellRun& run : runs) {
    for (int i = 0; i < run.beeps; ++i) {
      if (SDL_QueueAudio(device_, tone_.data(), samples(run.toneMs)) != 0 ||
          SDL_QueueAudio(device_, gap_.data(), samples(run.gapMs)) != 0) {
        return false;
      }
    }
  }
  // Set going before it has samples, the device would play silence until they came.
  if (opening) {
    SDL_PauseAudioDevice(device_, 0);
  }
  return true;
}

void Bell::PlayOut() {
  if (device_ == 0) {
    return;
  }
  // A device that stops taking samples must not keep the process from ending.
  const Clock::time_point latest = Clock::now() + Queued() + kFinishSlack;
  while (SDL_GetQueuedAudioSize(device_) > 0 && Clock::now() < latest) {
    SDL_Delay(kFinishStepMs);
  }
  // The queue is empty once the device has taken the last samples, not once it has played them.
  SDL_Delay(static_cast<uint32_t>(int64_t{deviceSamples_} * 1000 / sampleRate_ + 1));
  CloseDevice();
}

bool Bell::OpenDevice() {
  const QuietStandardError quiet;
  if (!audioStarted_) {
#if !defined(_WIN32)
    if (!MayHaveSoundDevice(SoundPlacesFromEnvironment())) {
      return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      return false;
    }
    audioStarted_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    return false;
  }
  deviceSamples_ = got.samples;
  if (got.freq != sampleRate_) {
    sampleRate_ = got.freq;
    tone_.resize(static_cast<size_t>(int64_t{sampleRate_} * kBellToneMs / 1000));
    for (size_t i = 0; i < tone_.size(); ++i) {
      // Which half of its period the sample falls in, counted in whole samples to stay exact.
      const bool high = (static_cast<int64_t>(i) * 2 * kBellHz / sampleRate_) % 2 == 0;
      tone_[i] = high ? kBeepAmplitude : static_cast<int16_t>(-kBeepAmplitude);
    }
    gap_.assign(static_cast<size_t>(int64_t{sampleRate_} * kBellGapMs / 1000), 0);
  }
  return true;
}

void Bell::CloseDevice() {
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

// A device that has gone away, or refuses sound, will not take it later either; the bell falls
// silent, as it would have been without one.
void Bell::FallSilent() {
  if (device_ != 0) {
    CloseDevice();
  }
  if (audioStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted_ = false;
  }
}

Clock::duration Bell::Queued() const {
  const int64_t samples = SDL_GetQueuedAudioSize(device_) / sizeof(int16_t);
  return std::chrono::nanoseconds(samples * kNsPerSecond / sampleRate_);
}

}  // namespace host::sdl
