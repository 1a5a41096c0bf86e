// The floor the game is measured against: the cheapest program that opens the same window the
// same way, shows one frame and then only waits. A click presents again, so that the latency of a
// click has a floor too, and so does the window when it asks for its picture. Escape or the
// window's close button end it.
#include <SDL.h>

#include <cstdio>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

bool Present(SDL_Window* window, bool light) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) {
    return false;
  }
  const Uint8 level = light ? 0xAA : 0x55;
  return SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, level, level)) == 0 &&
         SDL_UpdateWindowSurface(window) == 0;
}

int Fail(const char* what) {
  std::fprintf(stderr, "floor: %s (%s)\n", what, SDL_GetError());
  SDL_Quit();
  return 1;
}

}  // namespace

// SDL's own main() calls this one on Windows, by the signature SDL's header gives it.
int main(int, char*[]) {
  // As in the game: a hint the environment already sets wins, so a refusal is no failure.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return Fail("cannot start SDL");
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        kWidth, kHeight, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    return Fail("cannot open a window");
  }
  bool light = false;
  if (!Present(window, light)) {
    return Fail("cannot present");
  }
  for (;;) {
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) {
      return Fail("cannot wait for events");
    }
    const bool quit = event.type == SDL_QUIT ||
                      (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
    if (quit) {
      break;
    }
    // The window asks for its picture again when it is shown: on Wayland the decorations SDL has
    // libdecor draw take effect only with the window's next commit, and until then the pointer
    // over the window reaches the decorations, never the floor.
    const bool exposed =
        event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
      light = !light;
    }
    if ((exposed || event.type == SDL_MOUSEBUTTONDOWN) && !Present(window, light)) {
      return Fail("cannot present");
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
