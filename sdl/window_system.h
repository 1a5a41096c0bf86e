// What differs between the window systems the desktop host is built for, one file a system that
// the build picks: window_system_posix.cpp (X11 and Wayland) and window_system_windows.cpp.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "sdl/window.h"

namespace host::sdl {

// Starts SDL's video for the drivers named, in order. Where the host opens the window itself (on
// Wayland), `own` is that window, and SDL keeps only its event queue; otherwise the window is
// SDL's to open. SDL_Init's result: 0, or below 0 with SDL's error set.
int StartVideo(const std::string& drivers, bool framebufferChosen, std::unique_ptr<Window>& own);

// For SDL's window: the connection the host may sleep on, nullptr when there is none.
std::unique_ptr<DisplayConnection> ConnectionOf(SDL_Window* window);
// For SDL's window: the X server's motion hints, or none.
std::unique_ptr<MotionHints> MotionHintsOf(SDL_Window* window);
// The size the display server gives SDL's window, where it may not be SDL's idea of it.
std::optional<WindowSize> ServerSizeOf(SDL_Window* window);
// Where the system itself would place a new window whose inside is `width` by `height`, where it
// has a way of its own (Windows); otherwise nothing, and the window opens centred.
std::optional<SDL_Point> SystemPlace(int width, int height);

}  // namespace host::sdl
