// The bell. An open SDL2 device keeps its audio thread busy, paused or not, silent or not, so the
// device is opened for a beep and closed a little after its queue has run dry.
#include "sdl/bell.h"

#include <algorithm>

#include "hosts/bell_tone.h"
#include "sdl/report.h"

namespace host::sdl {

namespace {

constexpr int16_t kBeepAmplitude = 6000;
// How long a device stays open after its queue has run dry: the last samples are still on their
// way through the sound system, and bells tend to come in bursts.
constexpr Clock::duration kLinger = std::chrono::milliseconds(250);
constexpr int64_t kNsPerSecond = 1'000'000'000;
// At the end: how much longer than its samples last a beep may take to play, and how often the
// queue is looked at meanwhile.
constexpr Clock::duration kFinishSlack = std::chrono::milliseconds(80);
constexpr uint32_t kFinishStepMs = 2;

}  // namespace

Bell::~Bell() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
  }
}

// No sound device is no error: the bell stays silent for the rest of the run.
void Bell::Start() {
  state_ = State::kSilent;
  {
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      return;
    }
  }
  if (!OpenDevice()) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  CloseDevice();
}

void Bell::Request() {
  if (state_ != State::kSilent) {
    owed_ = std::min(owed_ + 1, kMaxBellsQueued + 1);
  }
}

bool Bell::OpenDevice() {
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec got{};
  {
    const QuietStandardError quiet;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  }
  if (device_ == 0) {
    return false;
  }
  deviceSamples_ = got.samples;
  if (got.freq != sampleRate_) {
    sampleRate_ = got.freq;
    const int tone = sampleRate_ * kBellToneMs / 1000;
    beep_.assign(static_cast<size_t>(tone + sampleRate_ * kBellGapMs / 1000), 0);
    for (int i = 0; i < tone; ++i) {
      // Which half of its period the sample falls in, counted in whole samples to stay exact.
      const bool high = (static_cast<int64_t>(i) * 2 * kBellHz / sampleRate_) % 2 == 0;
      beep_[i] = high ? kBeepAmplitude : static_cast<int16_t>(-kBeepAmplitude);
    }
  }
  SDL_PauseAudioDevice(device_, 0);
  state_ = State::kOpen;
  return true;
}

void Bell::CloseDevice() {
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  state_ = State::kClosed;
}

// A device that has gone away, or refuses sound, will not take it later either; the bell falls
// silent, as it would have been without one.
void Bell::FallSilent() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  state_ = State::kSilent;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  owed_ = 0;
}

bool Bell::Ring(Clock::time_point now) {
  bool opened = false;
  if (owed_ > 0 && state_ == State::kClosed) {
    if (!OpenDevice()) {
      FallSilent();
      return false;
    }
    opened = true;
  }
  if (state_ != State::kOpen) {
    if (state_ != State::kNotYet) {
      owed_ = 0;
    }
    return opened;
  }
  if (owed_ == 0 && now < closeAt_) {
    return opened;
  }
  if (owed_ == 0 && SDL_GetQueuedAudioSize(device_) == 0) {
    CloseDevice();
    return opened;
  }
  const auto bytes = static_cast<uint32_t>(beep_.size() * sizeof(int16_t));
  for (; owed_ > 0; --owed_) {
    if (SDL_GetQueuedAudioSize(device_) > kMaxBellsQueued * bytes) {
      owed_ = 0;
      break;
    }
    if (SDL_QueueAudio(device_, beep_.data(), bytes) != 0) {
      FallSilent();
      return opened;
    }
  }
  // Played or not, the queue is empty again by then; the device is looked at again at that time.
  const int64_t samples = SDL_GetQueuedAudioSize(device_) / sizeof(int16_t);
  closeAt_ = now + std::chrono::nanoseconds(samples * kNsPerSecond / sampleRate_) + kLinger;
  return opened;
}

void Bell::Finish() {
  if (owed_ > 0 && state_ == State::kNotYet) {
    Start();
  }
  const Clock::time_point start = Clock::now();
  Ring(start);
  if (state_ != State::kOpen) {
    return;
  }
  const auto queued = static_cast<int64_t>(SDL_GetQueuedAudioSize(device_) / sizeof(int16_t));
  // A device that stops taking samples must not keep the process from ending.
  const Clock::time_point latest =
      start + std::chrono::nanoseconds(queued * kNsPerSecond / sampleRate_) + kFinishSlack;
  while (SDL_GetQueuedAudioSize(device_) > 0 && Clock::now() < latest) {
    SDL_Delay(kFinishStepMs);
  }
  // The queue is empty once the device has taken the last samples, not once it has played them.
  SDL_Delay(static_cast<uint32_t>(int64_t{deviceSamples_} * 1000 / sampleRate_ + 1));
}

std::optional<Clock::time_point> Bell::NextMoment() const {
  if (state_ != State::kOpen) {
    return std::nullopt;
  }
  return closeAt_;
}

}  // namespace host::sdl
