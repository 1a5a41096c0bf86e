// Preloaded into a program under measurement: notes the monotonic time of every frame it presents
// and the server's time of every left-button press it reads, in the file SLIDE_BENCH_LOG names.
// The server stamps input with its own monotonic clock in milliseconds, so a press can be timed
// from its arrival at the server rather than from when the program got round to reading it.
#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <wayland-client-protocol.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

int64_t NowNs() {
  timespec now{};
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
    std::perror("sdl_present_shim: clock_gettime");
    std::abort();
  }
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

int LogFd() {
  static const int fd = [] {
    const char* path = std::getenv("SLIDE_BENCH_LOG");
    if (path == nullptr) {
      return -1;
    }
    const int opened = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (opened < 0) {
      std::perror("sdl_present_shim: cannot open SLIDE_BENCH_LOG");
      std::abort();
    }
    return opened;
  }();
  return fd;
}

// One line per write: the reader polls the file while the program runs and must never see half.
void Note(const char* format, ...) {
  const int fd = LogFd();
  if (fd < 0) {
    return;
  }
  char line[96];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof line ||
      write(fd, line, static_cast<size_t>(length)) != length) {
    std::perror("sdl_present_shim: cannot write SLIDE_BENCH_LOG");
    std::abort();
  }
}

template <typename Fn>
Fn Next(const char* name) {
  void* found = dlsym(RTLD_NEXT, name);
  if (found == nullptr) {
    std::fprintf(stderr, "present_shim: no %s to wrap (%s)\n", name, dlerror());
    std::abort();
  }
  return reinterpret_cast<Fn>(found);
}

// Whether code at `address` belongs to the program itself rather than to a library.
bool InProgram(const void* address) {
  static const std::string program = [] {
    char* path = realpath("/proc/self/exe", nullptr);
    const std::string found = path != nullptr ? path : "";
    std::free(path);
    return found;
  }();
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
    return false;
  }
  char* path = realpath(info.dli_fname, nullptr);
  const bool same = path != nullptr && program == path;
  std::free(path);
  return same;
}

using Predicate = Bool (*)(Display*, XEvent*, XPointer);

void NoteEvent(const XEvent& event) {
  if (event.type == ButtonPress && event.xbutton.button == Button1) {
    Note("B %lu %lld\n", static_cast<unsigned long>(event.xbutton.time),
         static_cast<long long>(NowNs()));
  }
}

// On Wayland a present is a commit of the window's surface with a new buffer attached. The window's
// surface is the one the program itself hands libdecor (SDL's own window presents through the
// calls below); with SLIDE_BENCH_FIRST_SURFACE set (a program that decorates its window itself, as
// GTK does), the first surface committed with a buffer.
wl_proxy* windowSurface = nullptr;
// The surface last given a buffer, until it is committed.
wl_proxy* attached = nullptr;

bool IsSurface(wl_proxy* proxy) {
  static const auto classOf = Next<const char* (*)(wl_proxy*)>("wl_proxy_get_class");
  return std::strcmp(classOf(proxy), "wl_surface") == 0;
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  static const auto real = Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  const int result = real(window);
  if (result == 0) {
    Note("P %lld\n", static_cast<long long>(NowNs()));
  }
  return result;
}

// A program that sends only what changed presents through this one. SDL's own call from the
// function above stays inside SDL and is not seen here twice.
extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static const auto real =
      Next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  const int result = real(window, rects, count);
  if (result == 0) {
    Note("P %lld\n", static_cast<long long>(NowNs()));
  }
  return result;
}

// Where the window has no surface (Wayland), the game and the floor present through the renderer.
extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  static const auto real = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  real(renderer);
  Note("P %lld\n", static_cast<long long>(NowNs()));
}

extern "C" void* libdecor_decorate(void* context, wl_surface* surface, void* iface, void* data) {
  static const auto real = Next<void* (*)(void*, wl_surface*, void*, void*)>("libdecor_decorate");
  if (InProgram(__builtin_return_address(0))) {
    windowSurface = reinterpret_cast<wl_proxy*>(surface);
  }
  return real(context, surface, iface, data);
}

// Every request reaches the connection through this one, whatever inline wrapper made it.
extern "C" wl_proxy* wl_proxy_marshal_array_flags(wl_proxy* proxy, uint32_t opcode,
                                                  const wl_interface* interface, uint32_t version,
                                                  uint32_t flags, wl_argument* args) {
  static const auto real =
      Next<wl_proxy* (*)(wl_proxy*, uint32_t, const wl_interface*, uint32_t, uint32_t,
                         wl_argument*)>("wl_proxy_marshal_array_flags");
  static const bool firstSurface = std::getenv("SLIDE_BENCH_FIRST_SURFACE") != nullptr;
  bool presented = false;
  if ((opcode == WL_SURFACE_ATTACH || opcode == WL_SURFACE_COMMIT) && IsSurface(proxy)) {
    if (opcode == WL_SURFACE_ATTACH) {
      attached = args[0].o != nullptr ? proxy : nullptr;
    } else if (attached == proxy) {
      attached = nullptr;
      if (windowSurface == nullptr && firstSurface) {
        windowSurface = proxy;
      }
      presented = proxy == windowSurface;
    }
  }
  wl_proxy* made = real(proxy, opcode, interface, version, flags, args);
  if (presented) {
    Note("P %lld\n", static_cast<long long>(NowNs()));
  }
  return made;
}

// SDL reads its events through any of these three, depending on its version and on whether it
// waits.
extern "C" int XNextEvent(Display* display, XEvent* event) {
  static const auto real = Next<int (*)(Display*, XEvent*)>("XNextEvent");
  const int result = real(display, event);
  NoteEvent(*event);
  return result;
}

extern "C" int XIfEvent(Display* display, XEvent* event, Predicate predicate, XPointer arg) {
  static const auto real = Next<int (*)(Display*, XEvent*, Predicate, XPointer)>("XIfEvent");
  const int result = real(display, event, predicate, arg);
  NoteEvent(*event);
  return result;
}

extern "C" Bool XCheckIfEvent(Display* display, XEvent* event, Predicate predicate, XPointer arg) {
  static const auto real = Next<Bool (*)(Display*, XEvent*, Predicate, XPointer)>("XCheckIfEvent");
  const Bool found = real(display, event, predicate, arg);
  if (found) {
    NoteEvent(*event);
  }
  return found;
}
