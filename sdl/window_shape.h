// The SDL host's window as a whole: where and how large it opens, fullscreen on the host's own
// keys, and the largest size it may take.
#pragma once

#include <SDL.h>

#include <optional>

namespace host::sdl {

// Where the window opens: at the start scale of the first display's usable area, centred in it.
SDL_Rect StartPlace();

class WindowShape {
 public:
  // Tells the window manager the largest size.
  explicit WindowShape(SDL_Window* window);

  // Into fullscreen at the desktop's own resolution, or back to the window as it was.
  void ToggleFullscreen();
  // Called at each change of size, before anything is drawn at the new one. Without a window
  // manager nothing stops another program from making the window larger than the largest size,
  // and it is made smaller again before SDL makes a surface that large.
  void KeepWithinLimit();

 private:
  SDL_Window* window_;
  // The window's place and size before it went fullscreen.
  std::optional<SDL_Rect> windowed_;
};

}  // namespace host::sdl
