// The SDL host's window as a whole: where and how large it opens, fullscreen on the host's own
// keys, and the largest size it may take.
#pragma once

#include <SDL.h>

#include <optional>

#include "host/layout.h"

namespace host::sdl {

// Where the window opens: at the start scale of the first display's usable area, centred in it, or
// on Windows where Windows places a new window.
SDL_Rect StartPlace();

// The size the window has on the display, which is what it shows. SDL's own idea of it may differ:
// asked for fullscreen with no window manager there to carry it out, SDL takes the window to be as
// large as the display, while the X server keeps it as it was.
WindowSize ShownSize(SDL_Window* window);

class WaylandWindow;

class WindowShape {
 public:
  // The host's own Wayland window (`native`, and `window` nullptr) keeps to the largest size by
  // itself.
  WindowShape(SDL_Window* window, WaylandWindow* native) : window_(window), native_(native) {}

  // Tells the window manager the largest size, once: called after the first frame, since the
  // window opens well within it and the telling waits on the X server.
  void SetLimit();
  bool LimitSet() const { return limitSet_; }

  // Into fullscreen at the desktop's own resolution, or back to the window as it was.
  void ToggleFullscreen();
  // Called at each change of size, before anything is drawn at the new one. Without a window
  // manager nothing stops another program from making the window larger than the largest size,
  // and it is made smaller again before SDL makes a surface that large.
  void KeepWithinLimit();

 private:
  SDL_Window* window_;
  WaylandWindow* native_;
  bool limitSet_ = false;
  // The window's place and size before it went fullscreen.
  std::optional<SDL_Rect> windowed_;
};

}  // namespace host::sdl
