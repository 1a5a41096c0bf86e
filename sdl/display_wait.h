// Waiting for input on the display connection itself (X11 or Wayland), where SDL reads its events
// from it.
//
// SDL's own wait looks at the connection again and again before it sleeps, a dozen system calls
// each time, and a running clock waits a hundred times a second. One pump does all that must come
// before sleeping: it sends the server what SDL has buffered and takes in all the server has sent.
// The host then sleeps on the connection until the server sends more, or the time is up; and when
// the time was up and nothing has been said to SDL since, the next wait needs no pump at all.
#pragma once

#include <SDL.h>

#include <chrono>
#include <optional>

namespace host::sdl {

using Clock = std::chrono::steady_clock;

class DisplayWait {
 public:
  // Finds the window's X or Wayland connection; without one (another video driver) Usable() stays
  // false.
  explicit DisplayWait(SDL_Window* window);

  // A Wayland server sends a held key once: SDL makes its repeats in its own wait, which the host
  // then uses until the key is let go.
  bool Usable() const;

  // Called whenever the host has spoken to SDL or the display (presented, drained events, shown or
  // moved the pointer, opened a sound device): the next wait must pump first.
  void Stir() { settled_ = false; }

  // Wayland has no motion hints: a hovering 1000 Hz mouse has the server send a thousand events a
  // second, and the host would wake for each. Called when what the server sent came to motion held
  // back: the connection is left unread until `until` (a display frame on), and then read whole. A
  // press meanwhile waits that long at most. On X11, whose hints do this already, it does nothing.
  void HoldWhileHovering(Clock::time_point until);

  // Sleeps until the server may have sent something or `until` has passed; true when SDL may have
  // events to hand out.
  bool Wait(std::optional<Clock::time_point> until);

 private:
  int fd_ = -1;
  bool repeatsKeys_ = false;
  // Nothing has gone to the display or come from it since SDL last took in all the server had sent
  // and found nothing: a wait may go straight to sleep on the connection.
  bool settled_ = false;
  std::optional<Clock::time_point> held_;
};

}  // namespace host::sdl
