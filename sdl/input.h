// The SDL host's input: SDL's events turned into the driver's pointer states and the machine's
// keys, with the window's focus and the pointer's capture during a drag, and the host's own keys.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "machine/machine.h"
#include "machine/screen.h"
#include "sdl/video.h"
#include "sdl/window_shape.h"
#include "sdl/x_motion.h"

namespace host::sdl {

class Input {
 public:
  Input(Video& video, WindowShape& shape, SDL_Window* window)
      : video_(video), shape_(shape), motion_(window) {
    motion_.Hint(true);
  }

  // Hands every event SDL has to the machine. Throws CloseRequested for the close button.
  void Drain(machine::Machine& machine);
  void Handle(machine::Machine& machine, const SDL_Event& event);

  // Motion with no button held changes nothing the program does but where the pointer is, so it
  // reaches the driver at most once a display frame (less often still), the latest position; a drag
  // reaches it in full, so that it slides every tile it crosses. Hands over the motion now due.
  void Tend(machine::Machine& machine, Clock::time_point now);
  // While motion waits: the moment it is due.
  std::optional<Clock::time_point> NextMoment() const;

 private:
  void HandleWindowEvent(machine::Machine& machine, const SDL_WindowEvent& event);
  void HandleButton(machine::Machine& machine, const SDL_MouseButtonEvent& event);
  void QueuePointer(machine::Machine& machine, int windowX, int windowY);
  void Hover(machine::Machine& machine, int windowX, int windowY);
  void SendHover(machine::Machine& machine);
  Clock::duration HoverInterval() const;
  void SetCapture(bool on);

  Video& video_;
  WindowShape& shape_;
  XMotion motion_;
  uint16_t buttons_ = 0;
  // Buttons released for the program when the focus went while they were held. SDL itself may
  // still think they are down, and then it swallows their next press and reports only the
  // release: such a release stands for a whole click.
  uint16_t releasedOnFocusLoss_ = 0;
  bool captured_ = false;
  int pointerX_ = machine::kScreenWidth / 2;
  int pointerY_ = machine::kScreenHeight / 2;
  // Where the server says the next button event happened, when it said so.
  bool buttonPlaced_ = false;
  int buttonX_ = 0;
  int buttonY_ = 0;
  bool hoverOwed_ = false;
  Clock::time_point lastHover_;
};

}  // namespace host::sdl
