// Two buffers in one shared memory file, drawn in turn; the compositor says when it has done with
// one, among SDL's own events.
#include "sdl/wayland_view.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_WAYLAND)
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>

#include "sdl/report.h"
#include "sdl/shared_memory.h"
#include "sdl/wayland_window.h"
#endif

namespace host::sdl {

#if defined(SDL_VIDEO_DRIVER_WAYLAND)

struct WaylandView::Globals {
  wl_shm* shm = nullptr;
  wl_compositor* compositor = nullptr;
  wl_subcompositor* subcompositor = nullptr;

  bool Complete() const {
    return shm != nullptr && compositor != nullptr && subcompositor != nullptr;
  }
  void Destroy() {
    if (shm != nullptr) {
      wl_shm_destroy(shm);
    }
    if (compositor != nullptr) {
      wl_compositor_destroy(compositor);
    }
    if (subcompositor != nullptr) {
      wl_subcompositor_destroy(subcompositor);
    }
    *this = {};
  }
};

namespace {

// Damage in buffer pixels came with the fourth version of the compositor's surfaces.
constexpr uint32_t kCompositorVersion = WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;

template <typename Proxy>
Proxy* Bind(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t version) {
  return static_cast<Proxy*>(wl_registry_bind(registry, name, &interface, version));
}

void Announced(void* data, wl_registry* registry, uint32_t name, const char* interface,
               uint32_t version) {
  auto& found = *static_cast<WaylandView::Globals*>(data);
  const std::string_view what = interface;
  if (found.shm == nullptr && what == wl_shm_interface.name) {
    found.shm = Bind<wl_shm>(registry, name, wl_shm_interface, 1);
  } else if (found.compositor == nullptr && what == wl_compositor_interface.name) {
    found.compositor = Bind<wl_compositor>(registry, name, wl_compositor_interface,
                                           std::min(version, kCompositorVersion));
  } else if (found.subcompositor == nullptr && what == wl_subcompositor_interface.name) {
    found.subcompositor = Bind<wl_subcompositor>(registry, name, wl_subcompositor_interface, 1);
  }
}

void Withdrawn(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

constexpr wl_registry_listener kRegistryListener{Announced, Withdrawn};

void ToDefaultQueue(void* proxy) {
  wl_proxy_set_queue(static_cast<wl_proxy*>(proxy), nullptr);
}

// The compositor's globals, found on a queue of the view's own, so that none of SDL's events are
// handed out while the view looks for them.
WaylandView::Globals FindGlobals(wl_display* display) {
  WaylandView::Globals found;
  wl_event_queue* queue = wl_display_create_queue(display);
  if (queue == nullptr) {
    return found;
  }
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  if (wrapper != nullptr) {
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    if (registry != nullptr) {
      wl_registry_add_listener(registry, &kRegistryListener, &found);
      if (wl_display_roundtrip_queue(display, queue) < 0) {
        found.Destroy();
      }
      wl_registry_destroy(registry);
    }
    wl_proxy_wrapper_destroy(wrapper);
  }
  if (!found.Complete()) {
    found.Destroy();
  }
  // What is made from them says what it has to say with SDL's events, handed out as SDL reads them.
  if (found.shm != nullptr) {
    ToDefaultQueue(found.shm);
    ToDefaultQueue(found.compositor);
    ToDefaultQueue(found.subcompositor);
  }
  wl_event_queue_destroy(queue);
  return found;
}

}  // namespace

void WaylandView::Released(void* data, wl_buffer* /*buffer*/) {
  static_cast<Buffer*>(data)->busy = false;
}

std::unique_ptr<View> WaylandView::Make(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) {
    return nullptr;
  }
  Globals globals = FindGlobals(info.info.wl.display);
  if (!globals.Complete()) {
    return nullptr;
  }
  auto view = std::unique_ptr<WaylandView>(
      new WaylandView(info.info.wl.display, info.info.wl.surface, globals));
  if (view->subsurface_ == nullptr) {
    return nullptr;
  }
  return std::unique_ptr<View>(view.release());
}

std::unique_ptr<View> WaylandView::Make(const WaylandWindow& window) {
  return std::unique_ptr<View>(new WaylandView(window));
}

WaylandView::WaylandView(const WaylandWindow& window)
    : display_(window.Display()),
      compositor_(window.Compositor()),
      shm_(window.Shm()),
      surface_(window.Surface()) {}

WaylandView::WaylandView(wl_display* display, wl_surface* window, const Globals& globals)
    : display_(display),
      window_(window),
      compositor_(globals.compositor),
      subcompositor_(globals.subcompositor),
      shm_(globals.shm) {
  surface_ = wl_compositor_create_surface(compositor_);
  wl_region* none = wl_compositor_create_region(compositor_);
  if (surface_ == nullptr || none == nullptr) {
    if (none != nullptr) {
      wl_region_destroy(none);
    }
    return;
  }
  // The pointer and the keyboard stay SDL's: what happens over the frame happens over the window.
  wl_surface_set_input_region(surface_, none);
  wl_region_destroy(none);
  subsurface_ = wl_subcompositor_get_subsurface(subcompositor_, surface_, window_);
  if (subsurface_ != nullptr) {
    wl_subsurface_set_desync(subsurface_);
  }
}

WaylandView::~WaylandView() {
  DropBuffers();
  if (InOwnWindow()) {
    return;
  }
  if (subsurface_ != nullptr) {
    wl_subsurface_destroy(subsurface_);
  }
  if (surface_ != nullptr) {
    wl_surface_destroy(surface_);
  }
  wl_subcompositor_destroy(subcompositor_);
  wl_compositor_destroy(compositor_);
  wl_shm_destroy(shm_);
}

bool WaylandView::MakeBuffers(int width, int height) {
  const size_t stride = static_cast<size_t>(width) * 4;
  const size_t one = stride * static_cast<size_t>(height);
  // The frames, and after them the black under the view, which stays as the file began: zeros.
  const size_t size = one * (buffers_.size() + (InOwnWindow() ? 0 : 1));
  if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    SDL_SetError("a window of %dx%d is too large to share with the compositor", width, height);
    return false;
  }
  SharedMemory shared;
  if (!MakeSharedMemory("slide-frames", size, "the shared frames", shared)) {
    return false;
  }
  const int fd = shared.fd;
  void* memory = shared.memory;
  memory_ = memory;
  size_ = size;
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(size));
  close(fd);
  bool made = pool != nullptr;
  for (size_t i = 0; made && i < buffers_.size(); ++i) {
    Buffer& b = buffers_[i];
    b.busy = false;
    b.known = false;
    b.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(i * one), width, height,
                                         static_cast<int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
    b.surface =
        SDL_CreateRGBSurfaceWithFormatFrom(static_cast<uint8_t*>(memory) + i * one, width, height,
                                           32, static_cast<int>(stride), SDL_PIXELFORMAT_XRGB8888);
    made = b.buffer != nullptr && b.surface != nullptr;
    if (b.buffer != nullptr) {
      static constexpr wl_buffer_listener kBufferListener{Released};
      wl_buffer_add_listener(b.buffer, &kBufferListener, &b);
    }
  }
  if (made && !InOwnWindow()) {
    under_ =
        wl_shm_pool_create_buffer(pool, static_cast<int32_t>(buffers_.size() * one), width, height,
                                  static_cast<int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
    made = under_ != nullptr;
  }
  // The buffers keep what they need of the pool.
  if (pool != nullptr) {
    wl_shm_pool_destroy(pool);
  }
  if (!made) {
    SDL_SetError("the compositor's shared memory takes no frames");
    DropBuffers();
    return false;
  }
  // Nothing under the frame need be drawn.
  wl_region* opaque = wl_compositor_create_region(compositor_);
  if (opaque != nullptr) {
    wl_region_add(opaque, 0, 0, width, height);
    wl_surface_set_opaque_region(surface_, opaque);
    wl_region_destroy(opaque);
  }
  width_ = width;
  height_ = height;
  underShown_ = false;
  return true;
}

void WaylandView::DropBuffers() {
  if (under_ != nullptr) {
    wl_buffer_destroy(under_);
    under_ = nullptr;
  }
  for (Buffer& b : buffers_) {
    if (b.buffer != nullptr) {
      wl_buffer_destroy(b.buffer);
      b.buffer = nullptr;
    }
    if (b.surface != nullptr) {
      SDL_FreeSurface(b.surface);
      b.surface = nullptr;
    }
  }
  if (memory_ != nullptr) {
    munmap(memory_, size_);
    memory_ = nullptr;
  }
  width_ = 0;
  height_ = 0;
}

View::Readiness WaylandView::Prepare(WindowSize shown) {
  bool known = true;
  if (shown.width != width_ || shown.height != height_) {
    DropBuffers();
    if (!MakeBuffers(shown.width, shown.height)) {
      Warn("cannot draw in the window", "making the shared frames");
      return Readiness::kNotNow;
    }
    known = false;
  }
  next_ = nullptr;
  for (Buffer& b : buffers_) {
    if (!b.busy) {
      next_ = &b;
      return known ? Readiness::kKnown : Readiness::kUnknown;
    }
  }
  // Both buffers still in the compositor's hands: the frame goes at the next refresh.
  return Readiness::kNotNow;
}

bool WaylandView::Show(const uint8_t* frame, ScreenRect changed, bool whole) {
  Buffer& buffer = *next_;
  const bool redrawWhole = whole || !buffer.known;
  const ScreenRect stale = redrawWhole ? ScreenRect{} : Difference(buffer.frame.data(), frame);
  buffer.known = false;
  static const PixelPalette kXrgb = XrgbPalette();
  const WindowSize size{width_, height_};
  if (!stale.Empty() && !DrawScaled(buffer.surface, size, frame, stale, redrawWhole, kXrgb, 0)) {
    Warn("cannot draw in the window", "SDL_LockSurface");
    return false;
  }
  buffer.known = true;
  std::copy_n(frame, buffer.frame.size(), buffer.frame.begin());
  const WindowRect damage =
      whole ? WindowRect{0, 0, width_, height_} : InWindow(changed, width_, height_);
  if (!Commit(buffer, damage, whole)) {
    Warn("cannot draw in the window", "wl_display_flush");
    return false;
  }
  return true;
}

bool WaylandView::Commit(Buffer& buffer, const WindowRect& damage, bool whole) {
  // A window of a new size takes its new frame and its new size at once.
  const bool commitWindow = !InOwnWindow() && (whole || !underShown_);
  if (!InOwnWindow() && !underShown_) {
    wl_subsurface_set_sync(subsurface_);
  }
  wl_surface_attach(surface_, buffer.buffer, 0, 0);
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) >=
      WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
    wl_surface_damage_buffer(surface_, damage.x, damage.y, damage.width, damage.height);
  } else {
    wl_surface_damage(surface_, damage.x, damage.y, damage.width, damage.height);
  }
  wl_surface_commit(surface_);
  if (!InOwnWindow() && !underShown_) {
    wl_surface_attach(window_, under_, 0, 0);
    wl_surface_damage(window_, 0, 0, width_, height_);
  }
  if (commitWindow) {
    wl_surface_commit(window_);
  }
  if (!InOwnWindow() && !underShown_) {
    wl_subsurface_set_desync(subsurface_);
    underShown_ = true;
  }
  buffer.busy = true;
  // A full socket sends the rest at the next pump.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
    SDL_SetError("the compositor's connection failed: %s", std::strerror(errno));
    return false;
  }
  return true;
}

#else

// An SDL without Wayland (the one for Windows) puts every window on another video driver.
std::unique_ptr<View> WaylandView::Make(SDL_Window* window) {
  static_cast<void>(window);
  return nullptr;
}

#endif

}  // namespace host::sdl
