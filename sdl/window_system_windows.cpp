// Windows: SDL opens the window and waits for its events itself, and there are no motion hints.
#include "sdl/report.h"
#include "sdl/window_system.h"

namespace host::sdl {

// Windows keeps its own windows; nothing of theirs is lost on the way.
void WatchDisplay(SDL_Window* /*window*/) {}

int StartVideo(const std::string& /*drivers*/, bool /*framebufferChosen*/,
               std::unique_ptr<Window>& /*own*/) {
  return SDL_Init(SDL_INIT_VIDEO);
}

std::unique_ptr<DisplayConnection> ConnectionOf(SDL_Window* /*window*/) {
  return nullptr;
}

std::unique_ptr<MotionHints> MotionHintsOf(SDL_Window* /*window*/) {
  return std::make_unique<NoMotionHints>();
}

std::optional<WindowSize> ServerSizeOf(SDL_Window* /*window*/) {
  return std::nullopt;
}

}  // namespace host::sdl
