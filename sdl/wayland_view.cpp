// The window's buffer and the patches over it, each buffer in a shared memory file of its own; the
// compositor says when it has done with one, as the window reads its connection.
#include "sdl/wayland_view.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "host/pixels.h"
#include "machine/floor_div.h"
#include "sdl/report.h"
#include "sdl/shared_memory.h"
#include "sdl/wayland_window.h"

namespace host::sdl {

namespace {

// Far longer than a compositor under load takes to show a frame, and short enough that a
// minimised game soon rests.
constexpr Clock::duration kUnseenAfter = std::chrono::seconds(1);

void PushWindowEvent(uint8_t what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.timestamp = SDL_GetTicks();
  event.window.event = what;
  SDL_PushEvent(&event);
}

// At most this many patches; a change that would make one more joins the patch it grows least.
constexpr size_t kMaxPatches = 4;
// Changes this many screen pixels apart or closer share a patch.
constexpr int kNear = 16;

ScreenRect Union(const ScreenRect& a, const ScreenRect& b) {
  if (a.Empty()) {
    return b;
  }
  if (b.Empty()) {
    return a;
  }
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b) {
  const ScreenRect both{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                        std::min(a.y1, b.y1)};
  return both.Empty() ? ScreenRect{0, 0, 0, 0} : both;
}

bool Near(const ScreenRect& a, const ScreenRect& b) {
  return a.x0 <= b.x1 + kNear && b.x0 <= a.x1 + kNear && a.y0 <= b.y1 + kNear &&
         b.y0 <= a.y1 + kNear;
}

int64_t Area(const WindowRect& r) {
  return int64_t{r.width} * r.height;
}

constexpr ScreenRect kNothing{0, 0, 0, 0};

void Released(void* data, wl_buffer* /*buffer*/) {
  static_cast<bool*>(data)[0] = false;
}

// `r` in the pixels of a buffer drawn at `scale`.
void Damage(wl_surface* surface, const WindowRect& r, int scale) {
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface)) >=
      WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
    wl_surface_damage_buffer(surface, r.x, r.y, r.width, r.height);
  } else {
    const int x = FloorDiv(r.x, scale);
    const int y = FloorDiv(r.y, scale);
    wl_surface_damage(surface, x, y, FloorDiv(r.x + r.width + scale - 1, scale) - x,
                      FloorDiv(r.y + r.height + scale - 1, scale) - y);
  }
}

}  // namespace

std::unique_ptr<View> WaylandView::Make(const WaylandWindow& window) {
  return std::unique_ptr<View>(new WaylandView(window));
}

WaylandView::WaylandView(const WaylandWindow& window)
    : owner_(window),
      display_(window.Display()),
      compositor_(window.Compositor()),
      subcompositor_(window.Subcompositor()),
      shm_(window.Shm()),
      surface_(window.Surface()) {}

WaylandView::~WaylandView() {
  if (frameShown_ != nullptr) {
    wl_callback_destroy(frameShown_);
  }
  DropAll();
}

std::unique_ptr<WaylandView::Buffer> WaylandView::MakeBuffer(int width, int height,
                                                             const char* name) {
  const size_t stride = static_cast<size_t>(width) * 4;
  const size_t size = stride * static_cast<size_t>(height);
  if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    SDL_SetError("a window of %dx%d is too large to share with the compositor", width, height);
    return nullptr;
  }
  SharedMemory shared;
  if (!MakeSharedMemory(name, size, "the shared frames", shared)) {
    return nullptr;
  }
  auto b = std::make_unique<Buffer>();
  b->memory = shared.memory;
  b->size = size;
  wl_shm_pool* pool = wl_shm_create_pool(shm_, shared.fd, static_cast<int32_t>(size));
  close(shared.fd);
  if (pool != nullptr) {
    b->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, static_cast<int32_t>(stride),
                                          WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps what it needs of the pool.
    wl_shm_pool_destroy(pool);
  }
  b->surface = SDL_CreateRGBSurfaceWithFormatFrom(
      b->memory, width, height, 32, static_cast<int>(stride), SDL_PIXELFORMAT_XRGB8888);
  if (b->buffer == nullptr || b->surface == nullptr) {
    SDL_SetError("the compositor's shared memory takes no frames");
    DropBuffer(b);
    return nullptr;
  }
  static constexpr wl_buffer_listener kBufferListener{Released};
  wl_buffer_add_listener(b->buffer, &kBufferListener, &b->busy);
  return b;
}

void WaylandView::DropBuffer(std::unique_ptr<Buffer>& b) {
  if (b == nullptr) {
    return;
  }
  if (b->buffer != nullptr) {
    wl_buffer_destroy(b->buffer);
  }
  if (b->surface != nullptr) {
    SDL_FreeSurface(b->surface);
  }
  munmap(b->memory, b->size);
  b.reset();
}

void WaylandView::DropPatch(Patch& patch) {
  for (std::unique_ptr<Buffer>& b : patch.buffers) {
    DropBuffer(b);
  }
  if (patch.subsurface != nullptr) {
    wl_subsurface_destroy(patch.subsurface);
  }
  if (patch.surface != nullptr) {
    wl_surface_destroy(patch.surface);
  }
  patch = Patch{};
}

void WaylandView::HidePatches(std::vector<Patch>& patches) {
  // A patch is a synchronised subsurface: taken off with the window's next commit, which shows
  // what was under it drawn anew, in one step.
  for (Patch& p : patches) {
    wl_surface_attach(p.surface, nullptr, 0, 0);
    wl_surface_commit(p.surface);
  }
}

void WaylandView::DropAll() {
  for (Patch& p : patches_) {
    DropPatch(p);
  }
  patches_.clear();
  DropBuffer(window_);
  size_ = {};
}

WindowRect WaylandView::PatchArea(const ScreenRect& rect) const {
  const WindowRect in = InWindow(rect, size_.width, size_.height);
  const int x0 = FloorDiv(in.x, scale_) * scale_;
  const int y0 = FloorDiv(in.y, scale_) * scale_;
  const int x1 = std::min(FloorDiv(in.x + in.width + scale_ - 1, scale_) * scale_, size_.width);
  const int y1 = std::min(FloorDiv(in.y + in.height + scale_ - 1, scale_) * scale_, size_.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

ScreenRect WaylandView::ShownIn(const WindowRect& at) const {
  const Layout layout = LayoutFor(size_.width, size_.height);
  const ScreenPoint first = ScreenPointAt(layout, at.x, at.y);
  const ScreenPoint last = ScreenPointAt(layout, at.x + at.width - 1, at.y + at.height - 1);
  return {std::clamp(first.x, 0, machine::kScreenWidth),
          std::clamp(first.y, 0, machine::kScreenHeight),
          std::clamp(last.x + 1, 0, machine::kScreenWidth),
          std::clamp(last.y + 1, 0, machine::kScreenHeight)};
}

View::Readiness WaylandView::Prepare(WindowSize shown) {
  if (window_ == nullptr || shown.width != size_.width || shown.height != size_.height ||
      owner_.BufferScale() != scale_) {
    DropAll();
    scale_ = owner_.BufferScale();
    window_ = MakeBuffer(shown.width, shown.height, "slide-frames");
    if (window_ == nullptr) {
      Warn("cannot draw in the window", "making the shared frames");
      return Readiness::kNotNow;
    }
    // Nothing under the frame need be drawn.
    wl_region* opaque = wl_compositor_create_region(compositor_);
    if (opaque != nullptr) {
      wl_region_add(opaque, 0, 0, shown.width / scale_, shown.height / scale_);
      wl_surface_set_opaque_region(surface_, opaque);
      wl_region_destroy(opaque);
    }
    size_ = shown;
    return Readiness::kUnknown;
  }
  if (!window_->busy) {
    return Readiness::kKnown;
  }
  for (const Patch& p : patches_) {
    const bool free = std::any_of(p.buffers.begin(), p.buffers.end(),
                                  [](const auto& b) { return b == nullptr || !b->busy; });
    if (!free) {
      // Its buffers both still in the compositor's hands: the frame goes at the next refresh.
      return Readiness::kNotNow;
    }
  }
  return Readiness::kKnown;
}

bool WaylandView::Show(const uint8_t* frame, const uint8_t* before, ScreenRect changed,
                       bool whole) {
  bool shown = false;
  if (!window_->busy) {
    shown = ShowInWindowBuffer(frame, changed, whole);
  } else if (whole || subcompositor_ == nullptr || LayoutFor(size_.width, size_.height).Fitted()) {
    // A fitted picture is drawn whole: its pixels are shades of several screen pixels each.
    shown = ShowInNewWindowBuffer(frame);
  } else {
    shown = true;
    const Buffer* under = window_.get();
    for (const ScreenRect& part : DifferenceParts(before, frame, changed, kNear)) {
      shown = shown && ShowInPatch(frame, part);
      // A new buffer for the window holds the whole frame.
      if (window_.get() != under) {
        break;
      }
    }
    shown = shown && CommitWindow(nullptr, WindowRect{});
  }
  return shown;
}

bool WaylandView::ShowInWindowBuffer(const uint8_t* frame, ScreenRect changed, bool whole) {
  static const PixelPalette kXrgb = XrgbPalette();
  const ScreenRect stale = Union(window_->stale, changed);
  const std::optional<WindowRect> drawn =
      DrawScaled(window_->surface, size_, frame, stale, whole, kXrgb, 0);
  if (!drawn) {
    Warn("cannot draw in the window", "SDL_LockSurface");
    return false;
  }
  window_->stale = kNothing;
  std::vector<Patch> gone = std::exchange(patches_, {});
  HidePatches(gone);
  const bool committed = CommitWindow(window_.get(), *drawn);
  for (Patch& p : gone) {
    DropPatch(p);
  }
  return committed;
}

bool WaylandView::ShowInNewWindowBuffer(const uint8_t* frame) {
  std::unique_ptr<Buffer> fresh = MakeBuffer(size_.width, size_.height, "slide-frames");
  if (fresh == nullptr) {
    Warn("cannot draw in the window", "making the shared frames");
    return false;
  }
  std::swap(window_, fresh);
  const bool shown = ShowInWindowBuffer(frame, ScreenRect{}, true);
  // The old one is no longer the surface's once the new one is committed.
  DropBuffer(fresh);
  return shown;
}

bool WaylandView::ShowInPatch(const uint8_t* frame, ScreenRect changed) {
  // The part of the screen the change's patch covers: the change and every patch near it, and,
  // should that make too many, the patch that grows it least.
  ScreenRect rect = changed;
  std::vector<bool> joined(patches_.size(), false);
  for (;;) {
    bool grew = false;
    for (size_t i = 0; i < patches_.size(); ++i) {
      if (!joined[i] && Near(patches_[i].rect, rect)) {
        joined[i] = true;
        rect = Union(rect, patches_[i].rect);
        grew = true;
      }
    }
    const auto left = static_cast<size_t>(std::count(joined.begin(), joined.end(), false));
    if (!grew && left + 1 > kMaxPatches) {
      size_t best = 0;
      int64_t bestArea = std::numeric_limits<int64_t>::max();
      for (size_t i = 0; i < patches_.size(); ++i) {
        const int64_t area = Area(PatchArea(Union(rect, patches_[i].rect)));
        if (!joined[i] && area < bestArea) {
          best = i;
          bestArea = area;
        }
      }
      joined[best] = true;
      rect = Union(rect, patches_[best].rect);
      grew = true;
    }
    if (!grew) {
      break;
    }
  }
  // A patch is whole units of the compositor's: its pixels may show a little more of the screen.
  const WindowRect at = PatchArea(rect);
  rect = ShownIn(at);
  // Patches as large as the window would cost as much as a second buffer of its size.
  int64_t patched = Area(at);
  for (size_t i = 0; i < patches_.size(); ++i) {
    if (!joined[i]) {
      patched += Area(patches_[i].at);
    }
  }
  if (2 * patched >= int64_t{size_.width} * size_.height) {
    return ShowInNewWindowBuffer(frame);
  }
  window_->stale = Union(window_->stale, changed);

  // The change falls within one patch as it stands, or a patch takes the place of those it joins.
  std::vector<Patch> gone;
  std::vector<Patch> kept;
  Patch* into = nullptr;
  for (size_t i = 0; i < patches_.size(); ++i) {
    Patch& p = patches_[i];
    const bool same = joined[i] && p.at == at;
    (joined[i] && !same ? gone : kept).push_back(std::move(p));
  }
  patches_ = std::move(kept);
  for (Patch& p : patches_) {
    if (p.at == at) {
      into = &p;
    }
  }
  if (into == nullptr) {
    Patch made;
    made.at = at;
    made.rect = rect;
    made.surface = wl_compositor_create_surface(compositor_);
    wl_region* none = wl_compositor_create_region(compositor_);
    wl_region* opaque = wl_compositor_create_region(compositor_);
    if (made.surface != nullptr) {
      made.subsurface = wl_subcompositor_get_subsurface(subcompositor_, made.surface, surface_);
    }
    if (made.subsurface == nullptr || none == nullptr || opaque == nullptr) {
      for (wl_region* r : {none, opaque}) {
        if (r != nullptr) {
          wl_region_destroy(r);
        }
      }
      DropPatch(made);
      HidePatches(gone);
      for (Patch& p : gone) {
        dropped_.push_back(std::move(p));
      }
      return ShowInNewWindowBuffer(frame);
    }
    // The pointer and the keyboard stay the window's: what happens over a patch happens over it.
    wl_surface_set_input_region(made.surface, none);
    wl_region_destroy(none);
    wl_region_add(opaque, 0, 0, at.width / scale_, at.height / scale_);
    wl_surface_set_opaque_region(made.surface, opaque);
    wl_region_destroy(opaque);
    if (scale_ > 1) {
      wl_surface_set_buffer_scale(made.surface, scale_);
    }
    // Set with the window's next commit, as the patch's first buffer is.
    wl_subsurface_set_position(made.subsurface, at.x / scale_, at.y / scale_);
    patches_.push_back(std::move(made));
    into = &patches_.back();
  }
  std::unique_ptr<Buffer>* free = nullptr;
  for (std::unique_ptr<Buffer>& b : into->buffers) {
    if (free == nullptr && (b == nullptr || !b->busy)) {
      free = &b;
    }
  }
  if (free == nullptr) {
    // Both its buffers are the compositor's: an earlier part of this change took the patch's
    // free one. Failing here would leave that part uncommitted and the buffers held for good, so
    // the whole frame goes in a window buffer of its own instead.
    HidePatches(gone);
    for (Patch& p : gone) {
      dropped_.push_back(std::move(p));
    }
    return ShowInNewWindowBuffer(frame);
  }
  bool shown = true;
  if (*free == nullptr) {
    *free = MakeBuffer(at.width, at.height, "slide-patches");
    if (*free != nullptr) {
      (*free)->stale = rect;
    }
    shown = *free != nullptr;
  }
  if (!shown) {
    Warn("cannot draw in the window", "making a patch");
  }
  shown = shown && DrawPatch(*into, **free, frame, changed);
  // Dropped once the window's commit has taken them off.
  HidePatches(gone);
  for (Patch& p : gone) {
    dropped_.push_back(std::move(p));
  }
  return shown;
}

bool WaylandView::DrawPatch(Patch& patch, Buffer& buffer, const uint8_t* frame,
                            ScreenRect changed) {
  static const PixelPalette kXrgb = XrgbPalette();
  const ScreenRect draw = Intersection(Union(buffer.stale, changed), patch.rect);
  const WindowRect& at = patch.at;
  // All of the patch when all it shows is stale, the edges of whole units with it; else the
  // pixels of what is, within it.
  WindowRect part = at;
  if (draw != patch.rect) {
    const WindowRect in = InWindow(draw, size_.width, size_.height);
    const int x0 = std::max(in.x, at.x);
    const int y0 = std::max(in.y, at.y);
    part = {x0, y0, std::min(in.x + in.width, at.x + at.width) - x0,
            std::min(in.y + in.height, at.y + at.height) - y0};
  }
  SDL_Surface* target = buffer.surface;
  auto* pixels = static_cast<uint8_t*>(target->pixels);
  ToWindowPixels(frame, LayoutFor(size_.width, size_.height), part, kXrgb, 0,
                 {pixels + static_cast<ptrdiff_t>(part.y - at.y) * target->pitch +
                      static_cast<ptrdiff_t>(part.x - at.x) * 4,
                  target->pitch, part.width, part.height});
  buffer.stale = kNothing;
  for (std::unique_ptr<Buffer>& other : patch.buffers) {
    if (other != nullptr && other.get() != &buffer) {
      other->stale = Union(other->stale, Intersection(changed, patch.rect));
    }
  }
  wl_surface_attach(patch.surface, buffer.buffer, 0, 0);
  Damage(patch.surface, {part.x - at.x, part.y - at.y, part.width, part.height}, scale_);
  wl_surface_commit(patch.surface);
  buffer.busy = true;
  return true;
}

void WaylandView::FrameShown(void* data, wl_callback* callback, uint32_t /*time*/) {
  auto& view = *static_cast<WaylandView*>(data);
  wl_callback_destroy(callback);
  view.frameShown_ = nullptr;
  if (view.unseen_) {
    view.unseen_ = false;
    PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
  }
}

void WaylandView::WatchFrames() {
  static constexpr wl_callback_listener kFrameShown = {.done = FrameShown};
  const Clock::time_point now = Clock::now();
  if (frameShown_ == nullptr) {
    frameShown_ = wl_surface_frame(surface_);
    if (frameShown_ != nullptr) {
      wl_callback_add_listener(frameShown_, &kFrameShown, this);
      frameAskedAt_ = now;
    }
  } else if (!unseen_ && now - frameAskedAt_ > kUnseenAfter) {
    unseen_ = true;
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
  }
}

bool WaylandView::CommitWindow(Buffer* buffer, const WindowRect& damage) {
  WatchFrames();
  if (buffer != nullptr) {
    // With the buffer drawn at it, never before: a scale that does not divide the buffer's size
    // is an error.
    if (scale_ != committedScale_) {
      wl_surface_set_buffer_scale(surface_, scale_);
      committedScale_ = scale_;
    }
    wl_surface_attach(surface_, buffer->buffer, 0, 0);
    Damage(surface_, damage, scale_);
    buffer->busy = true;
  }
  // Without a buffer, the commit puts on the window what its patches were given.
  wl_surface_commit(surface_);
  for (Patch& p : dropped_) {
    DropPatch(p);
  }
  dropped_.clear();
  // A full socket sends the rest at the next pump.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
    SDL_SetError("the compositor's connection failed: %s", std::strerror(errno));
    Warn("cannot draw in the window", "wl_display_flush");
    return false;
  }
  return true;
}

}  // namespace host::sdl
