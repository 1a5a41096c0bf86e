// SDL's window: its start place, size and refresh, fullscreen and the largest size, and the
// pointer's image and place, with what differs between window systems asked of window_system.h.
#include "sdl/sdl_window.h"

#include <algorithm>
#include <string_view>

#include "sdl/report.h"
#include "sdl/window_system.h"

namespace host::sdl {

namespace {

constexpr int kDefaultRefreshHz = 60;
constexpr int64_t kNsPerSecond = 1'000'000'000;

bool OnWayland() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::string_view(driver) == "wayland";
}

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
  if (const std::optional<SDL_Point> place = SystemPlace(width, height)) {
    return {place->x, place->y, width, height};
  }
  // On a display smaller than the screen itself the top left corner, with the menu bar, is seen.
  return {std::max(usable.x, usable.x + (usable.w - width) / 2),
          std::max(usable.y, usable.y + (usable.h - height) / 2), width, height};
}

std::unique_ptr<Window> SdlWindow::Open() {
  const SDL_Rect place = StartPlace();
  SDL_Window* window =
      SDL_CreateWindow("SLIDE", place.x, place.y, place.w, place.h, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    return nullptr;
  }
  WatchDisplay(window);
  return std::unique_ptr<Window>(new SdlWindow(window));
}

SdlWindow::SdlWindow(SDL_Window* window)
    : window_(window),
      connection_(ConnectionOf(window)),
      hints_(MotionHintsOf(window)),
      // No Wayland client may move the pointer. Asked to while the pointer is hidden, SDL
      // instead locks it where it stands and reads its relative motion, until it is shown again;
      // so the host does not ask there, and the driver keeps the position it was given until the
      // next real motion.
      movesPointer_(!OnWayland()) {}

SdlWindow::~SdlWindow() {
  if (cursor_ != nullptr) {
    SDL_FreeCursor(cursor_);
  }
  // What the window's connection and hints hold goes before the window.
  connection_.reset();
  hints_.reset();
  SDL_DestroyWindow(window_);
}

WindowSize SdlWindow::Size() const {
  WindowSize size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  return ServerSizeOf(window_).value_or(size);
}

Clock::duration SdlWindow::Refresh() const {
  const int display = SDL_GetWindowDisplayIndex(window_);
  SDL_DisplayMode mode{};
  int hz = kDefaultRefreshHz;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    hz = mode.refresh_rate;
  }
  return std::chrono::nanoseconds(kNsPerSecond / hz);
}

void SdlWindow::ToggleFullscreen() {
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

void SdlWindow::FirstFrameShown() {
  SDL_SetWindowMaximumSize(window_, kMaxWindowSide, kMaxWindowSide);
  // Smaller than the screen the picture is fitted, and smaller than it was drawn to be seen: a
  // window manager that honours this keeps the screen at its own size at least. SDL's Wayland
  // window would hold itself to it against the size the compositor asks, a tiling one's tile too,
  // which then shows only the part that fits: there the window takes any size.
  if (!OnWayland()) {
    SDL_SetWindowMinimumSize(window_, machine::kScreenWidth, machine::kScreenHeight);
  }
}

void SdlWindow::KeepWithinLimit() {
  WindowSize size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  const WindowSize kept = WithinWindowLimit(size);
  if (kept != size) {
    SDL_SetWindowSize(window_, kept.width, kept.height);
  }
}

std::unique_ptr<View> SdlWindow::OpenView(bool surfaceOnly, std::string& error) {
  return sdl::OpenView(window_, surfaceOnly, error);
}

bool SdlWindow::SetPointerImage(const Picture& image) {
  // SDL only reads the pixels, and the pointer it makes keeps a copy of them.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Warn("cannot make the pointer", "SDL_CreateRGBSurfaceWithFormatFrom");
    return false;
  }
  SDL_Cursor* made = SDL_CreateColorCursor(surface, 0, 0);
  SDL_FreeSurface(surface);
  if (made == nullptr) {
    Warn("cannot make the pointer", "SDL_CreateColorCursor");
    return false;
  }
  SDL_SetCursor(made);
  if (cursor_ != nullptr) {
    SDL_FreeCursor(cursor_);
  }
  cursor_ = made;
  return true;
}

void SdlWindow::ShowPointer(bool visible) {
  if (SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE) < 0) {
    Warn(visible ? "cannot show the pointer" : "cannot hide the pointer", "SDL_ShowCursor");
  }
}

void SdlWindow::PlacePointer(ScreenPoint inWindow) {
  if (movesPointer_) {
    SDL_WarpMouseInWindow(window_, inWindow.x, inWindow.y);
  }
}

}  // namespace host::sdl
