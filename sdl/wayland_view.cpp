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

#include "sdl/report.h"
#endif

namespace host::sdl {

#if defined(SDL_VIDEO_DRIVER_WAYLAND)

namespace {

void Announced(void* data, wl_registry* registry, uint32_t name, const char* interface,
               uint32_t /*version*/) {
  auto*& shm = *static_cast<wl_shm**>(data);
  if (shm == nullptr && std::strcmp(interface, wl_shm_interface.name) == 0) {
    shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  }
}

void Withdrawn(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

constexpr wl_registry_listener kRegistryListener{Announced, Withdrawn};

// The compositor's shared memory, found on a queue of the view's own, so that none of SDL's
// events are handed out while the view looks for it.
wl_shm* FindSharedMemory(wl_display* display) {
  wl_event_queue* queue = wl_display_create_queue(display);
  if (queue == nullptr) {
    return nullptr;
  }
  wl_shm* shm = nullptr;
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  if (wrapper != nullptr) {
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    if (registry != nullptr) {
      wl_registry_add_listener(registry, &kRegistryListener, &shm);
      if (wl_display_roundtrip_queue(display, queue) < 0 && shm != nullptr) {
        wl_shm_destroy(shm);
        shm = nullptr;
      }
      wl_registry_destroy(registry);
    }
    wl_proxy_wrapper_destroy(wrapper);
  }
  if (shm != nullptr) {
    // The buffers made from it say they are free with SDL's events, handed out as SDL reads them.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(shm), nullptr);
  }
  wl_event_queue_destroy(queue);
  return shm;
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
  wl_shm* shm = FindSharedMemory(info.info.wl.display);
  if (shm == nullptr) {
    return nullptr;
  }
  return std::unique_ptr<View>(
      new WaylandView(window, info.info.wl.display, info.info.wl.surface, shm));
}

WaylandView::~WaylandView() {
  DropBuffers();
  wl_shm_destroy(shm_);
}

bool WaylandView::MakeBuffers(int width, int height) {
  const size_t stride = static_cast<size_t>(width) * 4;
  const size_t one = stride * static_cast<size_t>(height);
  const size_t size = one * buffers_.size();
  if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    SDL_SetError("a window of %dx%d is too large to share with the compositor", width, height);
    return false;
  }
  const int fd = memfd_create("slide-frames", MFD_CLOEXEC);
  if (fd < 0) {
    SDL_SetError("memfd_create: %s", std::strerror(errno));
    return false;
  }
  void* memory = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(size)) == 0) {
    memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (memory == MAP_FAILED) {
    SDL_SetError("cannot map the shared frames: %s", std::strerror(errno));
    close(fd);
    return false;
  }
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
  // The buffers keep what they need of the pool.
  if (pool != nullptr) {
    wl_shm_pool_destroy(pool);
  }
  if (!made) {
    SDL_SetError("the compositor's shared memory takes no frames");
    DropBuffers();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void WaylandView::DropBuffers() {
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

View::Readiness WaylandView::Prepare() {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  bool known = true;
  if (width != width_ || height != height_) {
    DropBuffers();
    if (!MakeBuffers(width, height)) {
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
  if (!stale.Empty() && !DrawScaled(buffer.surface, frame, stale, redrawWhole, kXrgb, 0)) {
    Warn("cannot draw in the window", "SDL_LockSurface");
    return false;
  }
  buffer.known = true;
  std::copy_n(frame, buffer.frame.size(), buffer.frame.begin());
  const WindowRect damage =
      whole ? WindowRect{0, 0, width_, height_} : InWindow(changed, width_, height_);
  wl_surface_attach(surface_, buffer.buffer, 0, 0);
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) >=
      WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
    wl_surface_damage_buffer(surface_, damage.x, damage.y, damage.width, damage.height);
  } else {
    wl_surface_damage(surface_, damage.x, damage.y, damage.width, damage.height);
  }
  wl_surface_commit(surface_);
  buffer.busy = true;
  // A full socket sends the rest at the next pump.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
    SDL_SetError("the compositor's connection failed: %s", std::strerror(errno));
    Warn("cannot draw in the window", "wl_display_flush");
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
