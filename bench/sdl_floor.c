// The floor the game is measured against: the cheapest program that opens the same window the
// same way, shows one frame and then only waits. A click presents again, so that the latency of a
// click has a floor too, and so does the window when it asks for its picture. Escape or the
// window's close button end it.
//
// It is a C program, the cheapest there is. sdl_floor.cpp is the same program in C++, reporting
// its failure through the C++ library's streams as a C++ program does: beside each other, their
// memory shows the C++ runtime's share of the game's.
#include <SDL.h>
#include <stdbool.h>
#include <stdio.h>

enum { kWidth = 1280, kHeight = 800 };

static bool Present(SDL_Window* window, bool light) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == NULL) {
    return false;
  }
  const Uint8 level = light ? 0xAA : 0x55;
  return SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, level, level)) == 0 &&
         SDL_UpdateWindowSurface(window) == 0;
}

#ifdef SLIDE_FLOOR_REPORT
// The C++ floor's own report.
void SLIDE_FLOOR_REPORT(const char* what, const char* error);
#endif

static int Fail(const char* what) {
#ifdef SLIDE_FLOOR_REPORT
  SLIDE_FLOOR_REPORT(what, SDL_GetError());
#else
  fprintf(stderr, "floor: %s (%s)\n", what, SDL_GetError());
#endif
  SDL_Quit();
  return 1;
}

// SDL's own main() calls this one on Windows, by the signature SDL's header gives it.
int main(int argc, char* argv[]) {
  (void)argc;
  (void)argv;
  // As in the game: a hint the environment already sets wins, so a refusal is no failure.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return Fail("cannot start SDL");
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        kWidth, kHeight, SDL_WINDOW_RESIZABLE);
  if (window == NULL) {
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
