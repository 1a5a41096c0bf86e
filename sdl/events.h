// The SDL host's event switch: each event to the part it is for. The window's own (its size,
// minimising, repaints, the display it is on) go to the video and the window's shape, the host's
// own keys to the shape, the pointer, the focus and the program's keys to input, and the close
// button ends the program.
#pragma once

#include <SDL.h>

#include "machine/machine.h"
#include "sdl/input.h"
#include "sdl/video.h"
#include "sdl/window_shape.h"

namespace host::sdl {

class WaylandWindow;

class Events {
 public:
  // With `native`, the host's own Wayland window, whose events reach SDL's queue as the window
  // reads them.
  Events(Video& video, WindowShape& shape, Input& input, WaylandWindow* native);

  // Hands out every event SDL has, and first those the host's own window has to read. Throws
  // CloseRequested for the close button, DisplayLost when the window's connection has failed.
  void Drain(machine::Machine& machine);
  void Handle(machine::Machine& machine, const SDL_Event& event);

 private:
  void HandleWindowEvent(machine::Machine& machine, const SDL_WindowEvent& event);
  void HandleKey(machine::Machine& machine, const SDL_KeyboardEvent& event);

  Video& video_;
  WindowShape& shape_;
  Input& input_;
  WaylandWindow* native_;
};

}  // namespace host::sdl
