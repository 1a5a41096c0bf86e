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

#include <optional>

#include "host/moments.h"
#include "sdl/window.h"

namespace host::sdl {

class DisplayWait {
 public:
  // On the window's connection; without one (another video driver) Usable() stays false.
  explicit DisplayWait(DisplayConnection* connection) : connection_(connection) {}

  // False where SDL must wait itself: no connection, one that failed, or one whose window wants
  // SDL's wait just now.
  bool Usable() const { return connection_ != nullptr && !failed_ && connection_->Waitable(); }

  // A server without motion hints (Wayland) has a hovering 1000 Hz mouse send a thousand events a
  // second, and the host would wake for each. Called when what the server sent came to motion held
  // back: the connection is left unread until `until` (a display frame on), and then read whole. A
  // press meanwhile waits that long at most. On X11, whose hints do this already, it does nothing.
  void HoldWhileHovering(Clock::time_point until);

  // Sleeps until the server may have sent something or `until` has passed; true when SDL may have
  // events to hand out.
  bool Wait(std::optional<Clock::time_point> until);

 private:
  DisplayConnection* connection_;
  bool failed_ = false;
  std::optional<Clock::time_point> held_;
};

}  // namespace host::sdl
