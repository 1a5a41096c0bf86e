// A held key's repeats where the system leaves them to the program (Wayland): the first a delay
// after the press, then at a steady rate, for the key pressed last, until it is let go.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "host/moments.h"

namespace host::sdl {

class KeyRepeat {
 public:
  // `rate` repeats a second after `delay`; a rate of zero or less repeats nothing.
  void Configure(int32_t rate, std::chrono::milliseconds delay);

  // A newer press takes the repeats over from a key still held; one that does not repeat (a
  // modifier) leaves them as they are, so that Shift pressed during a held key's repeats does not
  // end them.
  void Press(uint32_t key, bool repeats, Clock::time_point at);
  // Only letting go of the repeating key ends its repeats.
  void Release(uint32_t key);
  // The keyboard's focus went: nothing is held for the program any more.
  void Stop() { key_.reset(); }

  // The repeating key, and when its next repeat is due.
  std::optional<uint32_t> Key() const { return key_; }
  std::optional<Clock::time_point> NextMoment() const;
  // How many repeats have come due by `now`, each counted once.
  int TakeDue(Clock::time_point now);

 private:
  Clock::duration interval_ = std::chrono::milliseconds(40);
  Clock::duration delay_ = std::chrono::milliseconds(600);
  bool enabled_ = true;
  std::optional<uint32_t> key_;
  Clock::time_point next_;
};

}  // namespace host::sdl
