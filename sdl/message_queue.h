// Windows: the thread's message queue as the connection the host sleeps on, with a deadline kept by
// a waitable timer of the host's own. SDL's wait would need the whole system's timer at 1 ms (SDL
// raises it for as long as it runs) to wake near a deadline; the host's timer needs that of no one.
#pragma once

#include <memory>

#include "sdl/window.h"

namespace host::sdl {

enum class Timer {
  // High resolution where Windows has it (Windows 10 1803 on), else the coarse form.
  kBest,
  // A timer at the system's tick, which the wait raises to 1 ms only for the span of a short wait.
  kCoarse,
};

// Nullptr where Windows gives no timer at all; SDL waits itself then.
std::unique_ptr<DisplayConnection> MessageQueueConnection(Timer timer = Timer::kBest);

}  // namespace host::sdl
