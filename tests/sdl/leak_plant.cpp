// Leaks a block of a known size where the game's own code runs under the desktop's libraries: on a
// thread that SDL started, as the bell's is (3 333 bytes), or in a listener that libwayland-client
// calls as it dispatches, as the window's are (4 444 bytes). Linked with the checked build's word
// to the leak checker, it must still end reported.
// Usage: leak_plant thread|wayland
#include <SDL.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Written and forgotten, so that the compiler must make the block and nothing still points at it.
void* volatile planted = nullptr;

[[gnu::noinline]] void Plant(size_t bytes) {
  char* block = new char[bytes];
  std::memset(block, 1, bytes);
  planted = block;
  planted = nullptr;
}

int OnSdlThread() {
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "leak_plant: %s\n", SDL_GetError());
    return 2;
  }
  SDL_Thread* thread = SDL_CreateThread(
      [](void*) {
        Plant(3333);
        return 0;
      },
      "plant", nullptr);
  if (thread == nullptr) {
    std::fprintf(stderr, "leak_plant: %s\n", SDL_GetError());
    return 2;
  }
  SDL_WaitThread(thread, nullptr);
  SDL_Quit();
  return 0;
}

int InWaylandListener() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "leak_plant: no Wayland display\n");
    return 2;
  }
  // The server answers a sync once it has read everything before it: a callback's done.
  static const wl_callback_listener kListener = {
      [](void* done, wl_callback* callback, uint32_t /*serial*/) {
        Plant(4444);
        *static_cast<bool*>(done) = true;
        wl_callback_destroy(callback);
      }};
  bool done = false;
  wl_callback* callback = wl_display_sync(display);
  if (callback == nullptr || wl_callback_add_listener(callback, &kListener, &done) != 0) {
    std::fprintf(stderr, "leak_plant: cannot ask the server for a callback\n");
    return 2;
  }
  while (!done) {
    if (wl_display_dispatch(display) < 0) {
      std::fprintf(stderr, "leak_plant: the Wayland connection failed\n");
      return 2;
    }
  }
  wl_display_disconnect(display);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view where = argc > 1 ? argv[1] : "";
  if (where == "thread") {
    return OnSdlThread();
  }
  if (where == "wayland") {
    return InWaylandListener();
  }
  std::fprintf(stderr, "usage: leak_plant thread|wayland\n");
  return 2;
}
