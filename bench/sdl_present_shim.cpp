// Preloaded into a program under measurement: notes the monotonic time of every frame it presents
// and the server's time of every left-button press it reads, in the file SLIDE_BENCH_LOG names.
// The server stamps input with its own monotonic clock in milliseconds, so a press can be timed
// from its arrival at the server rather than from when the program got round to reading it.
#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unordered_map>

struct wl_display;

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
bool LooksInProgram(const void* address) {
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

// The same, remembered by the address: the program flushes before every sleep, and a realpath each
// time would cost it a dozen system calls at every wake, which the benchmark would count as its
// own.
bool InProgram(const void* address) {
  thread_local std::unordered_map<const void*, bool> known;
  const auto found = known.find(address);
  if (found != known.end()) {
    return found->second;
  }
  const bool in = LooksInProgram(address);
  known.emplace(address, in);
  return in;
}

using Predicate = Bool (*)(Display*, XEvent*, XPointer);

void NoteEvent(const XEvent& event) {
  if (event.type == ButtonPress && event.xbutton.button == Button1) {
    Note("B %lu %lld\n", static_cast<unsigned long>(event.xbutton.time),
         static_cast<long long>(NowNs()));
  }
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

// On Wayland the game presents by committing a buffer of its own and sending what it asked at once;
// SDL sends what is buffered too, at every pump, so only the program's own call is a present. The
// program also flushes before it sleeps, which, just after a present, has nothing left to send.
extern "C" int wl_display_flush(wl_display* display) {
  static const auto real = Next<int (*)(wl_display*)>("wl_display_flush");
  const int result = real(display);
  if (result > 0 && InProgram(__builtin_return_address(0))) {
    Note("P %lld\n", static_cast<long long>(NowNs()));
  }
  return result;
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
