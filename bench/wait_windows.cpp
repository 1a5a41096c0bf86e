// How late a wait of the clock's hundredth wakes on Windows, in three ways: SDL's own wait with
// the system's timer at 1 ms, as SDL keeps it by default (sdl); SDL's wait with the timer left
// alone (sdl-coarse); and the host's sleep on the message queue with the timer left alone, which
// is what the game does (host). Prints the median, the 90th percentile and the worst lateness.
// Usage: bench_wait sdl|sdl-coarse|host [WAITS]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "sdl/message_queue.h"

namespace {

using host::Clock;
constexpr auto kWait = std::chrono::milliseconds(10);

}  // namespace

int main(int argc, char** argv) {
  const std::string way = argc > 1 ? argv[1] : "";
  const int waits = argc > 2 ? std::atoi(argv[2]) : 300;
  if ((way != "sdl" && way != "sdl-coarse" && way != "host") || waits <= 0) {
    std::fprintf(stderr, "usage: bench_wait sdl|sdl-coarse|host [WAITS]\n");
    return 2;
  }
  if (way != "sdl") {
    SDL_SetHint(SDL_HINT_TIMER_RESOLUTION, "0");
  }
  // SDL waits on its window's message queue only while it has a window.
  SDL_Window* window = nullptr;
  if (SDL_Init(SDL_INIT_VIDEO) != 0 ||
      (window = SDL_CreateWindow("wait", 0, 0, 64, 64, SDL_WINDOW_HIDDEN)) == nullptr) {
    std::fprintf(stderr, "bench_wait: %s\n", SDL_GetError());
    return 1;
  }
  const std::unique_ptr<host::sdl::DisplayConnection> queue = host::sdl::MessageQueueConnection();
  if (queue == nullptr) {
    std::fprintf(stderr, "bench_wait: no waitable timer\n");
    return 1;
  }
  std::vector<double> late;
  SDL_Event event;
  while (static_cast<int>(late.size()) < waits) {
    const Clock::time_point until = Clock::now() + kWait;
    if (way == "host") {
      static_cast<void>(queue->Poll(until));
    } else {
      static_cast<void>(SDL_WaitEventTimeout(&event, static_cast<int>(kWait.count())));
    }
    const Clock::time_point woke = Clock::now();
    while (SDL_PollEvent(&event) != 0) {
    }
    if (woke >= until) {
      late.push_back(std::chrono::duration<double, std::milli>(woke - until).count());
    }
  }
  std::sort(late.begin(), late.end());
  std::printf(
      "%s: %d waits of %lld ms, late by median %.3f ms, 90th percentile %.3f ms, worst %.3f ms\n",
      way.c_str(), waits, static_cast<long long>(kWait.count()), late[late.size() / 2],
      late[late.size() * 9 / 10], late.back());
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
