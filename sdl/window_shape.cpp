// The window's start place, the fullscreen toggle and the limit on its size.
#include "sdl/window_shape.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <optional>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "sdl/report.h"
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
#include "sdl/wayland_window.h"
#endif

namespace host::sdl {

namespace {

#if defined(_WIN32)
// Windows chooses a new window's place itself, a step down and right from the last one it placed,
// so that a second game opens beside the first, not over it; SDL 2 would centre every window alike.
// A window that is never shown, made as Windows makes any with no place of its own, learns where
// that is: the point where its inside begins.
std::optional<SDL_Point> WindowsOwnPlace(int width, int height) {
  constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
  RECT frame{0, 0, width, height};
  if (AdjustWindowRectEx(&frame, kStyle, FALSE, 0) == 0) {
    return std::nullopt;
  }
  HWND probe = CreateWindowExW(0, L"STATIC", L"", kStyle, CW_USEDEFAULT, 0,
                               frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  if (probe == nullptr) {
    return std::nullopt;
  }
  POINT inside{0, 0};
  const bool found = ClientToScreen(probe, &inside) != 0;
  DestroyWindow(probe);
  if (!found) {
    return std::nullopt;
  }
  return SDL_Point{inside.x, inside.y};
}
#endif

}  // namespace

SDL_Rect StartPlace() {
  // SDL opens a window on its first display, the primary one, unless told otherwise.
  constexpr int kDisplay = 0;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(kDisplay, &usable) != 0) {
    // With no area to go by, the smallest window has the best chance of being wholly seen.
    return {SDL_WINDOWPOS_UNDEFINED_DISPLAY(kDisplay), SDL_WINDOWPOS_UNDEFINED_DISPLAY(kDisplay),
            machine::kScreenWidth, machine::kScreenHeight};
  }
  const int scale = StartScale(usable.w, usable.h);
  const int width = machine::kScreenWidth * scale;
  const int height = machine::kScreenHeight * scale;
#if defined(_WIN32)
  if (const std::optional<SDL_Point> place = WindowsOwnPlace(width, height)) {
    return {place->x, place->y, width, height};
  }
#endif
  // On a display smaller than the screen itself the top left corner, with the menu bar, is seen.
  return {std::max(usable.x, usable.x + (usable.w - width) / 2),
          std::max(usable.y, usable.y + (usable.h - height) / 2), width, height};
}

WindowSize ShownSize(SDL_Window* window) {
  WindowSize size;
  SDL_GetWindowSize(window, &size.width, &size.height);
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  XWindowAttributes attributes{};
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
      XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0) {
    size = {attributes.width, attributes.height};
  }
#endif
  return size;
}

void WindowShape::SetLimit() {
  if (native_ == nullptr) {
    SDL_SetWindowMaximumSize(window_, kMaxWindowSide, kMaxWindowSide);
  }
  limitSet_ = true;
}

void WindowShape::ToggleFullscreen() {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (native_ != nullptr) {
    native_->ToggleFullscreen();
    return;
  }
#endif
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) {
    SDL_Rect windowed{};
    SDL_GetWindowPosition(window_, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window_, &windowed.w, &windowed.h);
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      Warn("cannot go fullscreen", "SDL_SetWindowFullscreen");
      return;
    }
    windowed_ = windowed;
    return;
  }
  if (SDL_SetWindowFullscreen(window_, 0) != 0) {
    Warn("cannot leave fullscreen", "SDL_SetWindowFullscreen");
    return;
  }
  // Window managers give the old place and size back each in their own way, and some not at all.
  if (windowed_) {
    SDL_SetWindowSize(window_, windowed_->w, windowed_->h);
    SDL_SetWindowPosition(window_, windowed_->x, windowed_->y);
    windowed_.reset();
  }
}

void WindowShape::KeepWithinLimit() {
  if (native_ != nullptr) {
    return;
  }
  WindowSize size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  const WindowSize kept = WithinWindowLimit(size);
  if (kept != size) {
    SDL_SetWindowSize(window_, kept.width, kept.height);
  }
}

}  // namespace host::sdl
