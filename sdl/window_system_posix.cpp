// X11 and Wayland: the connection SDL's window is on, the X server's size and motion hints, and on
// Wayland the host's own window.
#include <SDL_syswm.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "sdl/display_connections.h"
#include "sdl/report.h"
#include "sdl/wayland_window.h"
#include "sdl/window_system.h"
#include "sdl/x_motion.h"

namespace host::sdl {

namespace {

// Where `name` stands in a list of drivers, as the index of its first letter; SDL takes the names
// in any case.
std::optional<size_t> DriverAt(std::string_view drivers, std::string_view name) {
  for (size_t at = 0; at <= drivers.size();) {
    const size_t end = std::min(drivers.find(',', at), drivers.size());
    if (end - at == name.size() && SDL_strncasecmp(&drivers[at], name.data(), name.size()) == 0) {
      return at;
    }
    at = end + 1;
  }
  return std::nullopt;
}

// Xlib calls this when its connection fails, and ends the process should it return.
int XConnectionLost(Display* display) {
  std::cerr << "slide: lost the connection to the X display " << DisplayString(display) << '\n'
            << std::flush;
  std::exit(1);
}

int WaylandError(const void* display) {
  return wl_display_get_error(static_cast<wl_display*>(const_cast<void*>(display)));
}

std::optional<SDL_SysWMinfo> InfoOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) {
    return std::nullopt;
  }
  return info;
}

}  // namespace

void WatchDisplay(SDL_Window* window) {
  const std::optional<SDL_SysWMinfo> info = InfoOf(window);
  if (info && info->subsystem == SDL_SYSWM_X11) {
    XSetIOErrorHandler(XConnectionLost);
  } else if (info && info->subsystem == SDL_SYSWM_WAYLAND) {
    WatchDisplay(info->info.wl.display);
  }
}

void WatchDisplay(wl_display* display) {
  WatchWaylandError(WaylandError, display);
}

// SDL's window on Wayland loads a GL driver even for a window surface drawn by the CPU, tens of
// milliseconds and of megabytes that the game never uses, so there the host opens its window
// itself and SDL keeps only its event queue. The drivers before Wayland in the list go first, as
// SDL would try them; a user who chose how SDL makes the window's pixels gets SDL's window; should
// the host's own window fail, SDL tries its list as a whole, and its reasons are the ones told.
int StartVideo(const std::string& drivers, bool framebufferChosen, std::unique_ptr<Window>& own) {
  const std::optional<size_t> wayland = DriverAt(drivers, "wayland");
  if (framebufferChosen || !wayland) {
    return SDL_Init(SDL_INIT_VIDEO);
  }
  if (*wayland > 0) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.substr(0, *wayland - 1).c_str());
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
      return 0;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  // The window hands what happens to it to SDL's queue from the first round trip on.
  if (SDL_Init(SDL_INIT_EVENTS) == 0) {
    std::string unused;
    std::unique_ptr<WaylandWindow> window = WaylandWindow::Open("SLIDE", unused);
    if (window != nullptr) {
      WatchDisplay(window->Display());
      own = std::move(window);
      return 0;
    }
  }
  return SDL_Init(SDL_INIT_VIDEO);
}

std::unique_ptr<DisplayConnection> ConnectionOf(SDL_Window* window) {
  const std::optional<SDL_SysWMinfo> info = InfoOf(window);
  if (!info) {
    return nullptr;
  }
  switch (info->subsystem) {
    case SDL_SYSWM_X11:
      return X11Connection(info->info.x11.display);
    case SDL_SYSWM_WAYLAND:
      return WaylandConnection(info->info.wl.display, true);
    default:
      return nullptr;
  }
}

std::unique_ptr<MotionHints> MotionHintsOf(SDL_Window* window) {
  const std::optional<SDL_SysWMinfo> info = InfoOf(window);
  if (info && info->subsystem == SDL_SYSWM_X11) {
    if (std::unique_ptr<MotionHints> hints =
            XMotion::Make(info->info.x11.display, info->info.x11.window)) {
      return hints;
    }
  }
  return std::make_unique<NoMotionHints>();
}

std::optional<WindowSize> ServerSizeOf(SDL_Window* window) {
  const std::optional<SDL_SysWMinfo> info = InfoOf(window);
  XWindowAttributes attributes{};
  if (info && info->subsystem == SDL_SYSWM_X11 &&
      XGetWindowAttributes(info->info.x11.display, info->info.x11.window, &attributes) != 0) {
    return WindowSize{attributes.width, attributes.height};
  }
  return std::nullopt;
}

// X11 and Wayland window managers place windows as they choose, whatever SDL asks.
std::optional<SDL_Point> SystemPlace(int /*width*/, int /*height*/) {
  return std::nullopt;
}

}  // namespace host::sdl
