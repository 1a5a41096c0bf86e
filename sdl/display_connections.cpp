// Sleeping on a display connection: ppoll with a deadline to the nanosecond, after a look at what
// the display library already holds.
#include "sdl/display_connections.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace host::sdl {

namespace {

constexpr int64_t kNsPerSecond = 1'000'000'000;

timespec TimeUntil(Clock::time_point at) {
  const int64_t ns = std::max<int64_t>(
      0, std::chrono::duration_cast<std::chrono::nanoseconds>(at - Clock::now()).count());
  return {static_cast<time_t>(ns / kNsPerSecond), static_cast<long>(ns % kNsPerSecond)};
}

class FileConnection : public DisplayConnection {
 public:
  explicit FileConnection(int fd) : fd_(fd) {}

  Woken Poll(std::optional<Clock::time_point> until) override {
    timespec timeout{};
    if (until) {
      timeout = TimeUntil(*until);
    }
    pollfd connection{fd_, POLLIN, 0};
    const int ready = ppoll(&connection, 1, until ? &timeout : nullptr, nullptr);
    if (ready < 0 && errno != EINTR) {
      return Woken::kFailed;
    }
    return ready != 0 ? Woken::kInput : Woken::kTimedOut;
  }

  bool Sleep(Clock::time_point until) override {
    const timespec left = TimeUntil(until);
    return nanosleep(&left, nullptr) == 0;
  }

 private:
  int fd_;
};

class X11 final : public FileConnection {
 public:
  explicit X11(Display* display) : FileConnection(ConnectionNumber(display)), display_(display) {}

  bool Waitable() const override { return true; }
  // The server's motion hints keep a hovering mouse quiet.
  bool SendsEveryMotion() const override { return false; }

  Queue Settle() override {
    // Xlib's own count leaves out what its connection library took in while it waited for a
    // reply; counting after a read moves those events over, for one system call that finds
    // nothing.
    if (XPending(display_) > 0) {
      SDL_PumpEvents();
      return Queue::kQueued;
    }
    return Queue::kSettled;
  }

 private:
  Display* display_;
};

class Wayland final : public FileConnection {
 public:
  Wayland(wl_display* display, bool sdlReads)
      : FileConnection(wl_display_get_fd(display)), display_(display), sdlReads_(sdlReads) {}

  // A Wayland server sends a held key once: SDL makes its repeats in its own wait, which the host
  // then uses until the key is let go. The host's own window makes its repeats itself.
  bool Waitable() const override {
    if (!sdlReads_) {
      return true;
    }
    int keys = 0;
    const Uint8* down = SDL_GetKeyboardState(&keys);
    return std::none_of(down, down + keys, [](Uint8 key) { return key != 0; });
  }
  bool SendsEveryMotion() const override { return true; }

  Queue Settle() override {
    // Events queued and not yet dispatched make a reader wait its turn. A reader once prepared
    // must read or cancel before anyone reads again; SDL reads when it next pumps, and the host's
    // own window where SDL's events are handed out.
    if (wl_display_prepare_read(display_) != 0) {
      if (sdlReads_) {
        SDL_PumpEvents();
      }
      return Queue::kQueued;
    }
    wl_display_cancel_read(display_);
    // A full socket sends the rest at the next pump.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
      return Queue::kFailed;
    }
    return Queue::kSettled;
  }

 private:
  wl_display* display_;
  bool sdlReads_;
};

}  // namespace

std::unique_ptr<DisplayConnection> X11Connection(_XDisplay* display) {
  return std::make_unique<X11>(display);
}

std::unique_ptr<DisplayConnection> WaylandConnection(wl_display* display, bool sdlReads) {
  return std::make_unique<Wayland>(display, sdlReads);
}

}  // namespace host::sdl
