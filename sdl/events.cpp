// The event switch: window events to the video and the window, the rest to input.
#include "sdl/events.h"

#include "host/keys.h"
#include "sdl/report.h"

namespace host::sdl {

Events::Events(Video& video, Window& window, Input& input)
    : video_(video), window_(window), input_(input) {
  input_.Follow(video_.WindowLayout(), video_.Refresh());
}

void Events::HandleWindowEvent(machine::Machine& machine, const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      window_.KeepWithinLimit();
      video_.Resized();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      video_.Minimised(true);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      video_.Minimised(false);
      video_.RedrawWhole();
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      video_.DisplayChanged();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input_.FocusLost(machine);
      [[fallthrough]];
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // On Wayland SDL has libdecor draw its decorations anew for the focus, and what it drew (the
      // title bar's look, and at the first focus the input region of the border it lays over the
      // window) shows only with the window's next frame: until then a click on the board would
      // land on libdecor's border, and the game at rest may draw no frame for a long while.
      video_.RedrawWhole();
      break;
    default:
      break;
  }
  // Whatever the event changed of the layout or the display, the pointer follows at once.
  input_.Follow(video_.WindowLayout(), video_.Refresh());
}

void Events::HandleKey(machine::Machine& machine, const SDL_KeyboardEvent& event) {
  if (TogglesFullscreen(event.keysym.scancode, ModifiersOf(event.keysym.mod))) {
    // The host's own key: the program never sees it, so a shuffle runs on. Held down, it toggles
    // once.
    if (event.repeat == 0) {
      window_.ToggleFullscreen();
    }
    return;
  }
  input_.Key(machine, event);
}

void Events::Handle(machine::Machine& machine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // SDL asks to close when the Wayland connection fails, too.
      ThrowIfDisplayLost();
      throw machine::CloseRequested{};
    case SDL_WINDOWEVENT:
      HandleWindowEvent(machine, event.window);
      break;
    case SDL_MOUSEMOTION:
      input_.Motion(machine, event.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      input_.Button(machine, event.button);
      break;
    case SDL_SYSWMEVENT:
      input_.ServerEvent(event);
      break;
    case SDL_KEYDOWN:
      HandleKey(machine, event.key);
      break;
    default:
      break;
  }
}

void Events::Drain(machine::Machine& machine) {
  if (!window_.Pump()) {
    ThrowDisplayLost();
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    Handle(machine, event);
  }
}

}  // namespace host::sdl
