// The SDL host's input: SDL's pointer and key events turned into the driver's pointer states and
// the machine's keys, with the pointer's capture during a drag and the X server's motion hints.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "host/button_tracker.h"
#include "host/keys.h"
#include "host/layout.h"
#include "host/moments.h"
#include "machine/machine.h"
#include "sdl/motion_hints.h"

namespace host::sdl {

// The modifier keys as the key table takes them.
KeyModifiers ModifiersOf(uint16_t sdlModifiers);

class Input {
 public:
  // With the window's motion hints, on while no button is held.
  explicit Input(MotionHints& motion) : motion_(motion) { motion_.Hint(true); }

  // The window's layout, which maps the pointer's places to the screen, and how long a display
  // frame lasts, which paces hovering; the router hands them over after each window event.
  void Follow(const Layout& layout, Clock::duration refresh);

  void Motion(machine::Machine& machine, const SDL_MouseMotionEvent& event);
  void Button(machine::Machine& machine, const SDL_MouseButtonEvent& event);
  // An event of the window system's own, handed over before SDL's events for it.
  void ServerEvent(const SDL_Event& event);
  void Key(machine::Machine& machine, const SDL_KeyboardEvent& event);
  void FocusLost(machine::Machine& machine);

  // Motion with no button held reaches the driver at most once a display frame (less often
  // still), the latest position. Hands over the motion now due.
  void Tend(machine::Machine& machine, Clock::time_point now);
  // While motion waits: the moment it is due.
  std::optional<Clock::time_point> NextMoment() const { return tracker_.NextMoment(); }

 private:
  ScreenPoint ScreenPointOf(int windowX, int windowY) const;
  // Capture and hints as the buttons the program sees held want them.
  void FollowButtons();

  MotionHints& motion_;
  ButtonTracker tracker_;
  Layout layout_;
  bool captured_ = false;
};

}  // namespace host::sdl
