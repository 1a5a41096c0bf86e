// A program of the journeys' (e2e.wayland.own-window): the host's own Wayland window on its own,
// with no game in it: grey frames of the size the compositor gives, the driver's arrow at scale 2,
// and each SDL event the window brings written on standard output as one line, until the window is
// asked to close. Started with an argument, it writes the moment of its first commit, and its peak
// memory at exit, instead.
#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <poll.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "host/pointer_image.h"
#include "sdl/shared_memory.h"
#include "sdl/wayland_window.h"

namespace {

constexpr uint32_t kGrey = 0xFFAAAAAA;

// The buffer the window shows, which the compositor reads for as long as it is shown.
wl_buffer* shown = nullptr;

// One grey frame of the window's size, shown at once.
bool Draw(host::sdl::WaylandWindow& window) {
  const host::WindowSize size = window.Size();
  const size_t bytes = static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4;
  host::sdl::SharedMemory shared;
  if (!host::sdl::MakeSharedMemory("probe", bytes, "the probe's frame", shared)) {
    return false;
  }
  const int fd = shared.fd;
  void* memory = shared.memory;
  std::fill_n(static_cast<uint32_t*>(memory), bytes / 4, kGrey);
  munmap(memory, bytes);
  wl_shm_pool* pool = wl_shm_create_pool(window.Shm(), fd, static_cast<int32_t>(bytes));
  close(fd);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, size.width, size.height, size.width * 4,
                                                WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  // The window's size is in the pixels of a buffer drawn at its scale.
  if (window.BufferScale() > 1) {
    wl_surface_set_buffer_scale(window.Surface(), window.BufferScale());
  }
  wl_surface_attach(window.Surface(), buffer, 0, 0);
  wl_surface_damage_buffer(window.Surface(), 0, 0, size.width, size.height);
  wl_surface_commit(window.Surface());
  if (shown != nullptr) {
    wl_buffer_destroy(shown);
  }
  shown = buffer;
  return window.Pump();
}

const char* WindowEventName(uint8_t event) {
  switch (event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return "size";
    case SDL_WINDOWEVENT_MAXIMIZED:
      return "maximised";
    case SDL_WINDOWEVENT_RESTORED:
      return "restored";
    case SDL_WINDOWEVENT_ENTER:
      return "enter";
    case SDL_WINDOWEVENT_LEAVE:
      return "leave";
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return "focus";
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return "unfocus";
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      return "display";
    default:
      return "other";
  }
}

long PeakKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) {
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** /*argv*/) {
  const bool measure = argc > 1;
  const auto start = std::chrono::steady_clock::now();
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "probe: %s\n", SDL_GetError());
    return 1;
  }
  std::string error;
  auto window = host::sdl::WaylandWindow::Open("SLIDE", error);
  if (window == nullptr || !window->SetPointerImage(host::PointerImage(2)) || !Draw(*window)) {
    std::fprintf(stderr, "probe: %s\n", window == nullptr ? error.c_str() : SDL_GetError());
    return 1;
  }
  if (measure) {
    const auto ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    std::printf("first commit %.1f ms\n", ms.count());
  }
  window->ShowPointer(true);
  for (;;) {
    if (!window->Pump()) {
      std::fprintf(stderr, "probe: %s\n", SDL_GetError());
      return 1;
    }
    window->Tend(std::chrono::steady_clock::now());
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      switch (event.type) {
        case SDL_QUIT:
          if (measure) {
            std::printf("peak %ld KiB\n", PeakKib());
          }
          std::printf("quit\n");
          return 0;
        case SDL_MOUSEMOTION:
          std::printf("motion %d %d\n", event.motion.x, event.motion.y);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          std::printf("%s %d %d %d\n", event.type == SDL_MOUSEBUTTONDOWN ? "down" : "up",
                      event.button.button, event.button.x, event.button.y);
          break;
        case SDL_KEYDOWN:
          std::printf("key 0x%02X mod 0x%04X%s\n", event.key.keysym.scancode, event.key.keysym.mod,
                      event.key.repeat != 0 ? " repeat" : "");
          break;
        case SDL_WINDOWEVENT:
          std::printf("window %s %d %d\n", WindowEventName(event.window.event), event.window.data1,
                      event.window.data2);
          if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !Draw(*window)) {
            return 1;
          }
          break;
        default:
          break;
      }
    }
    std::fflush(stdout);
    int timeout = -1;
    if (const auto next = window->NextMoment()) {
      timeout = static_cast<int>(std::max<int64_t>(
          0, std::chrono::ceil<std::chrono::milliseconds>(*next - std::chrono::steady_clock::now())
                 .count()));
    }
    pollfd connection{window->Fd(), POLLIN, 0};
    poll(&connection, 1, timeout);
  }
}
