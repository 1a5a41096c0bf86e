// Preloaded into a program under measurement: notes the monotonic time of every frame it presents
// and the server's time of every left-button press it reads, in the file SLIDE_BENCH_LOG names.
// The server stamps input with its own monotonic clock in milliseconds, so a press can be timed
// from its arrival at the server rather than from when the program got round to reading it.
//
// It is written in C and needs the C library alone: preloaded into the floors too, it must bring
// them nothing of its own, neither the C++ runtime nor the time its start-up would take.
#define _GNU_SOURCE
#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client-protocol.h>

static int64_t NowNs(void) {
  struct timespec now;
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
    perror("sdl_present_shim: clock_gettime");
    abort();
  }
  return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

// Set once as the shim is loaded, before the program's own code runs.
static int logFd = -1;
static char programPath[PATH_MAX];
static int firstSurface;

__attribute__((constructor)) static void Start(void) {
  const char* path = getenv("SLIDE_BENCH_LOG");
  if (path != NULL) {
    logFd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (logFd < 0) {
      perror("sdl_present_shim: cannot open SLIDE_BENCH_LOG");
      abort();
    }
  }
  if (realpath("/proc/self/exe", programPath) == NULL) {
    programPath[0] = '\0';
  }
  firstSurface = getenv("SLIDE_BENCH_FIRST_SURFACE") != NULL;
}

// One line per write: the reader polls the file while the program runs and must never see half.
__attribute__((format(printf, 1, 2))) static void Note(const char* format, ...) {
  if (logFd < 0) {
    return;
  }
  char line[96];
  va_list args;
  va_start(args, format);
  const int length = vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (length <= 0 || (size_t)length >= sizeof line ||
      write(logFd, line, (size_t)length) != (ssize_t)length) {
    perror("sdl_present_shim: cannot write SLIDE_BENCH_LOG");
    abort();
  }
}

static void NotePresent(void) {
  Note("P %lld\n", (long long)NowNs());
}

// The real function of that name, looked up at its first call: the libraries a program opens
// itself are not there when the shim is loaded. Two threads that look it up at once find the same
// one.
static void* Next(_Atomic(void*)* slot, const char* name) {
  void* found = atomic_load_explicit(slot, memory_order_relaxed);
  if (found == NULL) {
    found = dlsym(RTLD_NEXT, name);
    if (found == NULL) {
      fprintf(stderr, "sdl_present_shim: no %s to wrap (%s)\n", name, dlerror());
      abort();
    }
    atomic_store_explicit(slot, found, memory_order_relaxed);
  }
  return found;
}

// The real function behind the one of that name, typed as its declaration has it.
#define REAL(name)                   \
  static _Atomic(void*) real_##name; \
  __typeof__(&name) real = (__typeof__(&name))Next(&real_##name, #name)

// Whether code at `address` belongs to the program itself rather than to a library.
static int InProgram(const void* address) {
  Dl_info info;
  if (programPath[0] == '\0' || dladdr(address, &info) == 0 || info.dli_fname == NULL) {
    return 0;
  }
  char path[PATH_MAX];
  return realpath(info.dli_fname, path) != NULL && strcmp(path, programPath) == 0;
}

typedef Bool (*Predicate)(Display*, XEvent*, XPointer);

static void NoteEvent(const XEvent* event) {
  if (event->type == ButtonPress && event->xbutton.button == Button1) {
    Note("B %lu %lld\n", (unsigned long)event->xbutton.time, (long long)NowNs());
  }
}

// On Wayland a present is a commit of the window's surface that puts a new picture on it: a new
// buffer of its own, or new buffers its subsurfaces of the program's own were given since (the
// patches that a compositor keeping the window's buffer is shown changes in). The window's surface
// is the one the program itself hands libdecor (SDL's own window presents through the calls below);
// with SLIDE_BENCH_FIRST_SURFACE set (a program that decorates its window itself, as GTK does),
// the first surface committed with a buffer.
static struct wl_proxy* windowSurface;
// The surface last given a buffer, until it is committed.
static struct wl_proxy* attached;
// The surfaces made lately and the compositor object that made each. libdecor binds a compositor
// of its own, so the surfaces made by the window's one are the program's: the window's, its
// patches and the pointer's.
enum { kMadeKept = 64 };
static struct {
  struct wl_proxy* surface;
  struct wl_proxy* compositor;
} made[kMadeKept];
static unsigned madeCount;
static struct wl_proxy* windowCompositor;
static struct wl_proxy* pointerSurface;
// A patch has been committed with a new buffer since the window's surface was last committed.
static int patched;

static const char* ClassOf(struct wl_proxy* proxy) {
  REAL(wl_proxy_get_class);
  return real(proxy);
}

static struct wl_proxy* CompositorOf(struct wl_proxy* surface) {
  for (unsigned i = 0; i < kMadeKept && i < madeCount; ++i) {
    if (made[i].surface == surface) {
      return made[i].compositor;
    }
  }
  return NULL;
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  REAL(SDL_UpdateWindowSurface);
  const int result = real(window);
  if (result == 0) {
    NotePresent();
  }
  return result;
}

// A program that sends only what changed presents through this one. SDL's own call from the
// function above stays inside SDL and is not seen here twice.
int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  REAL(SDL_UpdateWindowSurfaceRects);
  const int result = real(window, rects, count);
  if (result == 0) {
    NotePresent();
  }
  return result;
}

// Where the window has no surface (Wayland), the game and the floor present through the renderer.
void SDL_RenderPresent(SDL_Renderer* renderer) {
  REAL(SDL_RenderPresent);
  real(renderer);
  NotePresent();
}

void* libdecor_decorate(void* context, struct wl_surface* surface, void* iface, void* data) {
  REAL(libdecor_decorate);
  if (InProgram(__builtin_return_address(0))) {
    windowSurface = (struct wl_proxy*)surface;
    windowCompositor = CompositorOf(windowSurface);
  }
  return real(context, surface, iface, data);
}

// Every request reaches the connection through this one, whatever inline wrapper made it.
struct wl_proxy* wl_proxy_marshal_array_flags(struct wl_proxy* proxy, uint32_t opcode,
                                              const struct wl_interface* interface,
                                              uint32_t version, uint32_t flags,
                                              union wl_argument* args) {
  REAL(wl_proxy_marshal_array_flags);
  const char* what = ClassOf(proxy);
  int presented = 0;
  if (strcmp(what, "wl_surface") == 0 && opcode == WL_SURFACE_ATTACH) {
    attached = args[0].o != NULL ? proxy : NULL;
  } else if (strcmp(what, "wl_surface") == 0 && opcode == WL_SURFACE_COMMIT) {
    if (windowSurface == NULL && firstSurface && attached == proxy) {
      windowSurface = proxy;
    }
    if (proxy == windowSurface) {
      presented = attached == proxy || patched;
      patched = 0;
    } else if (attached == proxy && windowCompositor != NULL &&
               CompositorOf(proxy) == windowCompositor && proxy != pointerSurface) {
      patched = 1;
    }
    if (attached == proxy) {
      attached = NULL;
    }
  } else if (strcmp(what, "wl_pointer") == 0 && opcode == WL_POINTER_SET_CURSOR) {
    pointerSurface = (struct wl_proxy*)args[1].o;
  }
  struct wl_proxy* result = real(proxy, opcode, interface, version, flags, args);
  if (strcmp(what, "wl_compositor") == 0 && opcode == WL_COMPOSITOR_CREATE_SURFACE) {
    made[madeCount % kMadeKept].surface = result;
    made[madeCount % kMadeKept].compositor = proxy;
    ++madeCount;
  }
  if (presented) {
    NotePresent();
  }
  return result;
}

// SDL reads its events through any of these three, depending on its version and on whether it
// waits.
int XNextEvent(Display* display, XEvent* event) {
  REAL(XNextEvent);
  const int result = real(display, event);
  NoteEvent(event);
  return result;
}

int XIfEvent(Display* display, XEvent* event, Predicate predicate, XPointer arg) {
  REAL(XIfEvent);
  const int result = real(display, event, predicate, arg);
  NoteEvent(event);
  return result;
}

Bool XCheckIfEvent(Display* display, XEvent* event, Predicate predicate, XPointer arg) {
  REAL(XCheckIfEvent);
  const Bool found = real(display, event, predicate, arg);
  if (found) {
    NoteEvent(event);
  }
  return found;
}
