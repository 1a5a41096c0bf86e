// Windows: SDL opens the window, the host sleeps on the message queue, Windows chooses where a new
// window goes, and there are no motion hints.
#include <windows.h>

#include "sdl/message_queue.h"
#include "sdl/report.h"
#include "sdl/window_system.h"

namespace host::sdl {

// Windows keeps its own windows; nothing of theirs is lost on the way.
void WatchDisplay(SDL_Window* /*window*/) {}

int StartVideo(const std::string& /*drivers*/, bool /*framebufferChosen*/,
               std::unique_ptr<Window>& /*own*/) {
  return SDL_Init(SDL_INIT_VIDEO);
}

// The host sleeps on the message queue with a timer of its own, since SDL's wait wakes on time only
// with the whole system's timer raised to 1 ms for as long as the game runs.
std::unique_ptr<DisplayConnection> ConnectionOf(SDL_Window* /*window*/) {
  return MessageQueueConnection();
}

std::unique_ptr<MotionHints> MotionHintsOf(SDL_Window* /*window*/) {
  return std::make_unique<NoMotionHints>();
}

std::optional<WindowSize> ServerSizeOf(SDL_Window* /*window*/) {
  return std::nullopt;
}

// Windows chooses a new window's place itself, a step down and right from the last one it placed,
// so that a second game opens beside the first, not over it; SDL 2 would centre every window alike.
// A window that is never shown, made as Windows makes any with no place of its own, learns where
// that is: the point where its inside begins.
std::optional<SDL_Point> SystemPlace(int width, int height) {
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

}  // namespace host::sdl
