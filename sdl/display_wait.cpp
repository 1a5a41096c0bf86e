// The wait on the display connection: a look at the queues, then ppoll with a deadline to the
// nanosecond.
#include "sdl/display_wait.h"

#include <SDL_syswm.h>

#include <algorithm>

// Only an X or a Wayland connection is a file to wait on; elsewhere (Windows) SDL waits itself.
#if defined(SDL_VIDEO_DRIVER_X11) || defined(SDL_VIDEO_DRIVER_WAYLAND)
#define SLIDE_DISPLAY_CONNECTION
#include <poll.h>

#include <cerrno>
#include <ctime>
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
#include <wayland-client.h>

#include "sdl/wayland_window.h"
#endif

namespace host::sdl {

#if defined(SLIDE_DISPLAY_CONNECTION)
namespace {

constexpr int64_t kNsPerSecond = 1'000'000'000;

timespec TimeUntil(Clock::time_point at) {
  const int64_t ns = std::max<int64_t>(
      0, std::chrono::duration_cast<std::chrono::nanoseconds>(at - Clock::now()).count());
  return {static_cast<time_t>(ns / kNsPerSecond), static_cast<long>(ns % kNsPerSecond)};
}

// The end-of-poll marker SDL keeps in its queue is no event.
bool SdlQueued() {
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) == SDL_TRUE ||
         SDL_HasEvents(SDL_POLLSENTINEL + 1, SDL_LASTEVENT) == SDL_TRUE;
}

}  // namespace
#endif

DisplayWait::DisplayWait(SDL_Window* window, WaylandWindow* native) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (native != nullptr) {
    wayland_ = native->Display();
    fd_ = native->Fd();
    nativeWindow_ = true;
    return;
  }
#else
  static_cast<void>(native);
#endif
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) {
    return;
  }
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) {
    x11_ = info.info.x11.display;
    fd_ = ConnectionNumber(info.info.x11.display);
  }
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (info.subsystem == SDL_SYSWM_WAYLAND) {
    wayland_ = info.info.wl.display;
    fd_ = wl_display_get_fd(info.info.wl.display);
  }
#endif
}

bool DisplayWait::Usable() const {
  if (fd_ < 0) {
    return false;
  }
  if (wayland_ == nullptr || nativeWindow_) {
    return true;
  }
  int keys = 0;
  const Uint8* down = SDL_GetKeyboardState(&keys);
  return std::none_of(down, down + keys, [](Uint8 key) { return key != 0; });
}

#if defined(SLIDE_DISPLAY_CONNECTION)
DisplayWait::Library DisplayWait::Settle() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (x11_ != nullptr) {
    // Xlib's own count leaves out what its connection library took in while it waited for a
    // reply; counting after a read moves those events over, for one system call that finds
    // nothing.
    return XPending(static_cast<Display*>(x11_)) > 0 ? Library::kQueued : Library::kSettled;
  }
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  // Events queued and not yet dispatched make a reader wait its turn. A reader once prepared must
  // read or cancel before anyone reads again; SDL reads when it next pumps.
  auto* display = static_cast<wl_display*>(wayland_);
  if (wl_display_prepare_read(display) != 0) {
    return Library::kQueued;
  }
  wl_display_cancel_read(display);
  // A full socket sends the rest at the next pump.
  if (wl_display_flush(display) < 0 && errno != EAGAIN) {
    return Library::kFailed;
  }
#endif
  return Library::kSettled;
}
#endif

void DisplayWait::HoldWhileHovering(Clock::time_point until) {
  if (wayland_ != nullptr) {
    held_ = until;
  }
}

bool DisplayWait::Wait(std::optional<Clock::time_point> until) {
#if defined(SLIDE_DISPLAY_CONNECTION)
  if (held_) {
    const timespec left = TimeUntil(until ? std::min(*held_, *until) : *held_);
    if (nanosleep(&left, nullptr) != 0) {
      // A signal, which SDL turns into a request to close.
      held_.reset();
      return true;
    }
    if (until && *until < *held_) {
      // Something else is due first: the connection stays held for the rest of the frame.
      return false;
    }
    held_.reset();
  }
  if (SdlQueued()) {
    return true;
  }
  switch (Settle()) {
    case Library::kQueued:
      // The host's own window is read where SDL's events are handed out.
      if (!nativeWindow_) {
        SDL_PumpEvents();
      }
      return true;
    case Library::kFailed:
      // The next pump finds the lost connection.
      fd_ = -1;
      return true;
    case Library::kSettled:
      break;
  }
  timespec timeout{};
  if (until) {
    timeout = TimeUntil(*until);
  }
  pollfd connection{fd_, POLLIN, 0};
  const int ready = ppoll(&connection, 1, until ? &timeout : nullptr, nullptr);
  if (ready < 0 && errno != EINTR) {
    // A connection that cannot be waited on is SDL's to wait on from now on.
    fd_ = -1;
    return false;
  }
  // Input, or a signal, which SDL turns into a request to close.
  return ready != 0;
#else
  // Never called: with no connection Usable() is false and the host has SDL wait.
  static_cast<void>(until);
  return false;
#endif
}

}  // namespace host::sdl
