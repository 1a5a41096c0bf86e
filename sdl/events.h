// The SDL host's event switch: each event to the part it is for. The window's own (its size,
// minimising, repaints, the display it is on) go to the video and the window, the host's own keys
// to the window, the pointer, the focus and the program's keys to input, and the close button
// ends the program.
#pragma once

#include <SDL.h>

#include "machine/machine.h"
#include "sdl/input.h"
#include "sdl/video.h"
#include "sdl/window.h"

namespace host::sdl {

class Events {
 public:
  Events(Video& video, Window& window, Input& input);

  // Hands out every event SDL has, and first those the window has to read itself. Throws
  // CloseRequested for the close button, DisplayLost when the window's connection has failed.
  void Drain(machine::Machine& machine);
  void Handle(machine::Machine& machine, const SDL_Event& event);

 private:
  void HandleWindowEvent(machine::Machine& machine, const SDL_WindowEvent& event);
  void HandleKey(machine::Machine& machine, const SDL_KeyboardEvent& event);

  Video& video_;
  Window& window_;
  Input& input_;
};

}  // namespace host::sdl
