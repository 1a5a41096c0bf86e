// Preloaded into the game by the wayland.sdl-window journey: the first connection the process
// makes to a Wayland display, which is the one for the host's own window, is refused, as a
// compositor unfit for that window would refuse it; every later one (SDL's) goes through.
#include <dlfcn.h>

#include <cerrno>

struct wl_display;

extern "C" wl_display* wl_display_connect(const char* name) {
  // The game connects from its main thread only.
  static bool refused = false;
  if (!refused) {
    refused = true;
    errno = ECONNREFUSED;
    return nullptr;
  }
  using Connect = wl_display* (*)(const char*);
  static const auto real = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "wl_display_connect"));
  return real != nullptr ? real(name) : nullptr;
}
