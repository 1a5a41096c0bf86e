// Two buffers in one shared memory file, drawn in turn; the compositor says when it has done with
// one, as the window reads its connection.
#include "sdl/wayland_view.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "sdl/report.h"
#include "sdl/shared_memory.h"
#include "sdl/wayland_window.h"

namespace host::sdl {

void WaylandView::Released(void* data, wl_buffer* /*buffer*/) {
  static_cast<Buffer*>(data)->busy = false;
}

std::unique_ptr<View> WaylandView::Make(const WaylandWindow& window) {
  return std::unique_ptr<View>(new WaylandView(window));
}

WaylandView::WaylandView(const WaylandWindow& window)
    : display_(window.Display()),
      compositor_(window.Compositor()),
      shm_(window.Shm()),
      surface_(window.Surface()) {}

WaylandView::~WaylandView() {
  DropBuffers();
}

bool WaylandView::MakeBuffers(int width, int height) {
  const size_t stride = static_cast<size_t>(width) * 4;
  const size_t one = stride * static_cast<size_t>(height);
  const size_t size = one * buffers_.size();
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
    b.frame.Forget();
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
  // Nothing under the frame need be drawn.
  wl_region* opaque = wl_compositor_create_region(compositor_);
  if (opaque != nullptr) {
    wl_region_add(opaque, 0, 0, width, height);
    wl_surface_set_opaque_region(surface_, opaque);
    wl_region_destroy(opaque);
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
  const bool redrawWhole = whole || !buffer.frame.Known();
  const ScreenRect stale = buffer.frame.ChangedIn(frame, whole);
  buffer.frame.Forget();
  static const PixelPalette kXrgb = XrgbPalette();
  const WindowSize size{width_, height_};
  if (!stale.Empty() && !DrawScaled(buffer.surface, size, frame, stale, redrawWhole, kXrgb, 0)) {
    Warn("cannot draw in the window", "SDL_LockSurface");
    return false;
  }
  buffer.frame.Shows(frame);
  const WindowRect damage =
      whole ? WindowRect{0, 0, width_, height_} : InWindow(changed, width_, height_);
  if (!Commit(buffer, damage)) {
    Warn("cannot draw in the window", "wl_display_flush");
    return false;
  }
  return true;
}

bool WaylandView::Commit(Buffer& buffer, const WindowRect& damage) {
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
    return false;
  }
  return true;
}

}  // namespace host::sdl
