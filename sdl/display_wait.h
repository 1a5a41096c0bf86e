// Waiting for input on the display connection itself (X11 or Wayland), where SDL reads its events
// from it.
//
// SDL's own wait looks at the connection again and again before it sleeps, a dozen system calls
// each time, and a running clock waits a hundred times a second. Before it sleeps the host looks
// only where events can hide from a sleep on the connection: SDL's own queue, and the display
// library's queue of events already read from the connection (a present, or a question to the
// server such as where the pointer is, reads whatever the server sent meanwhile). Only when those
// hold something does SDL pump; otherwise the host sends what the library has buffered and sleeps
// on the connection until the server sends more, or the time is up. Whatever the host said to SDL
// or the display before, the wait itself finds what needs a pump.
#pragma once

#include <SDL.h>

#include <chrono>
#include <optional>

#include "host/moments.h"

namespace host::sdl {

class WaylandWindow;

class DisplayWait {
 public:
  // Finds the window's X or Wayland connection; without one (another video driver) Usable() stays
  // false. With `native`, the host's own Wayland window (and `window` nullptr), its connection,
  // which the host reads itself: SDL has only its queue then.
  DisplayWait(SDL_Window* window, WaylandWindow* native);

  // A Wayland server sends a held key once: SDL makes its repeats in its own wait, which the host
  // then uses until the key is let go. The host's own window makes its repeats itself.
  bool Usable() const;

  // Wayland has no motion hints: a hovering 1000 Hz mouse has the server send a thousand events a
  // second, and the host would wake for each. Called when what the server sent came to motion held
  // back: the connection is left unread until `until` (a display frame on), and then read whole. A
  // press meanwhile waits that long at most. On X11, whose hints do this already, it does nothing.
  void HoldWhileHovering(Clock::time_point until);

  // Sleeps until the server may have sent something or `until` has passed; true when SDL may have
  // events to hand out.
  bool Wait(std::optional<Clock::time_point> until);

 private:
  enum class Library { kSettled, kQueued, kFailed };
  // Sends the server what the display library holds for it, and says whether the library holds
  // events read from the connection and not yet SDL's, which a sleep on the connection would miss.
  Library Settle();

  int fd_ = -1;
  // The X Display* or the wl_display*, whichever the window is on; the types stay out of here.
  void* x11_ = nullptr;
  void* wayland_ = nullptr;
  bool nativeWindow_ = false;
  std::optional<Clock::time_point> held_;
};

}  // namespace host::sdl
