// The window's globals, its libdecor frame, and the compositor's say over its size and state.
#include "sdl/wayland_window.h"

#include <SDL.h>
#include <libdecor.h>
#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "sdl/display_connections.h"
#include "sdl/report.h"
#include "sdl/wayland_seat.h"
#include "sdl/wayland_view.h"

namespace host::sdl {

namespace {

// The window libdecor's errors are about: its context tells no more, and a process has one window.
WaylandWindow* decorated = nullptr;

// Damage in buffer pixels came with the fourth version of the compositor's surfaces; the seat's
// pointer frames with the fifth of the seat; outputs' scale with the second.
constexpr uint32_t kCompositorVersion = WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
constexpr uint32_t kSeatVersion = WL_POINTER_FRAME_SINCE_VERSION;
constexpr uint32_t kOutputVersion = WL_OUTPUT_SCALE_SINCE_VERSION;

constexpr int kDefaultMillihertz = 60'000;
constexpr int64_t kPicosecondsPerSecond = 1'000'000'000'000;
// A compositor that has not configured a mapped window after this many round trips never will.
constexpr int kConfigureTries = 10;

template <typename Proxy>
Proxy* Bind(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t version) {
  return static_cast<Proxy*>(wl_registry_bind(registry, name, &interface, version));
}

void PushWindowEvent(uint8_t what, int data1 = 0, int data2 = 0) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.timestamp = SDL_GetTicks();
  event.window.event = what;
  event.window.data1 = data1;
  event.window.data2 = data2;
  SDL_PushEvent(&event);
}

}  // namespace

struct WaylandWindow::Events {
  static WaylandWindow& Of(void* data) { return *static_cast<WaylandWindow*>(data); }

  static void Announced(void* data, wl_registry* registry, uint32_t name, const char* interface,
                        uint32_t version) {
    WaylandWindow& w = Of(data);
    const std::string_view what = interface;
    if (w.compositor_ == nullptr && what == wl_compositor_interface.name) {
      w.compositor_ = Bind<wl_compositor>(registry, name, wl_compositor_interface,
                                          std::min(version, kCompositorVersion));
    } else if (w.shm_ == nullptr && what == wl_shm_interface.name) {
      w.shm_ = Bind<wl_shm>(registry, name, wl_shm_interface, 1);
    } else if (w.subcompositor_ == nullptr && what == wl_subcompositor_interface.name) {
      w.subcompositor_ = Bind<wl_subcompositor>(registry, name, wl_subcompositor_interface, 1);
    } else if (w.seat_ == nullptr && what == wl_seat_interface.name) {
      w.seatName_ = name;
      w.seatVersion_ = std::min(version, kSeatVersion);
      if (w.surface_ != nullptr) {
        w.MakeSeat();
      }
    } else if (what == wl_output_interface.name && version >= kOutputVersion) {
      auto* output = Bind<wl_output>(registry, name, wl_output_interface, kOutputVersion);
      if (output != nullptr) {
        w.outputs_.push_back({.output = output, .name = name});
        wl_output_add_listener(output, &kOutput, &w);
      }
    }
  }
  static void Withdrawn(void* data, wl_registry* /*registry*/, uint32_t name) {
    WaylandWindow& w = Of(data);
    std::erase_if(w.outputs_, [&w, name](const Output& o) {
      if (o.name != name) {
        return false;
      }
      if (w.on_ == o.output) {
        w.on_ = nullptr;
      }
      wl_output_destroy(o.output);
      return true;
    });
  }

  static Output* Find(WaylandWindow& w, wl_output* output) {
    auto found = std::ranges::find(w.outputs_, output, &Output::output);
    return found != w.outputs_.end() ? &*found : nullptr;
  }
  static void Geometry(void* data, wl_output* output, int32_t /*x*/, int32_t /*y*/,
                       int32_t /*mmWidth*/, int32_t /*mmHeight*/, int32_t /*subpixel*/,
                       const char* /*make*/, const char* /*model*/, int32_t transform) {
    Output* o = Find(Of(data), output);
    if (o != nullptr) {
      // Turned a quarter either way (flipped or not), the mode's width is the output's height.
      o->sideways = (transform & 1) != 0;
    }
  }
  static void Mode(void* data, wl_output* output, uint32_t flags, int32_t width, int32_t height,
                   int32_t millihertz) {
    Output* o = Find(Of(data), output);
    if (o != nullptr && (flags & WL_OUTPUT_MODE_CURRENT) != 0) {
      o->width = width;
      o->height = height;
      o->millihertz = millihertz;
    }
  }
  static void Done(void* data, wl_output* output) {
    WaylandWindow& w = Of(data);
    if (output == w.on_) {
      w.Rescale();
      PushWindowEvent(SDL_WINDOWEVENT_DISPLAY_CHANGED);
    }
  }
  static void Scale(void* data, wl_output* output, int32_t factor) {
    Output* o = Find(Of(data), output);
    if (o != nullptr) {
      o->scale = std::max(1, factor);
    }
  }
  // Filled in by name, so that the events of later versions, never sent at the versions bound,
  // stay empty whatever version of the library the host is built with.
  static inline const wl_output_listener kOutput = [] {
    wl_output_listener l{};
    l.geometry = Geometry;
    l.mode = Mode;
    l.done = Done;
    l.scale = Scale;
    return l;
  }();

  static void SurfaceEnter(void* data, wl_surface* /*surface*/, wl_output* output) {
    WaylandWindow& w = Of(data);
    if (w.on_ != output) {
      w.on_ = output;
      w.Rescale();
      PushWindowEvent(SDL_WINDOWEVENT_DISPLAY_CHANGED);
    }
  }
  static void SurfaceLeave(void* /*data*/, wl_surface* /*surface*/, wl_output* /*output*/) {}

  static void Error(libdecor* /*context*/, libdecor_error /*error*/, const char* message) {
    if (decorated != nullptr) {
      decorated->decorError_ = message != nullptr ? message : "libdecor failed";
    }
  }
  static void Configure(libdecor_frame* /*frame*/, libdecor_configuration* configuration,
                        void* data) {
    Of(data).Configure(configuration);
  }
  static void Close(libdecor_frame* /*frame*/, void* /*data*/) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    event.quit.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
  }
  static void Commit(libdecor_frame* /*frame*/, void* data) {
    wl_surface_commit(Of(data).surface_);
  }
  static void DismissPopup(libdecor_frame* /*frame*/, const char* /*seat*/, void* /*data*/) {}

  static inline const wl_registry_listener kRegistry = [] {
    wl_registry_listener l{};
    l.global = Announced;
    l.global_remove = Withdrawn;
    return l;
  }();
  static inline const wl_surface_listener kSurface = [] {
    wl_surface_listener l{};
    l.enter = SurfaceEnter;
    l.leave = SurfaceLeave;
    return l;
  }();
  // libdecor keeps these, and takes them as its own to change.
  static inline libdecor_interface decor = [] {
    libdecor_interface i{};
    i.error = Error;
    return i;
  }();
  static inline libdecor_frame_interface frame = [] {
    libdecor_frame_interface i{};
    i.configure = Configure;
    i.close = Close;
    i.commit = Commit;
    i.dismiss_popup = DismissPopup;
    return i;
  }();
};

std::unique_ptr<WaylandWindow> WaylandWindow::Open(const char* title, std::string& error) {
  auto window = std::unique_ptr<WaylandWindow>(new WaylandWindow);
  WaylandWindow& w = *window;
  w.display_ = wl_display_connect(nullptr);
  if (w.display_ == nullptr) {
    const char* name = SDL_getenv("WAYLAND_DISPLAY");
    error = std::string("no Wayland display ") + (name != nullptr ? name : "wayland-0") + " (" +
            std::strerror(errno) + ")";
    return nullptr;
  }
  w.registry_ = wl_display_get_registry(w.display_);
  if (w.registry_ == nullptr) {
    error = "the Wayland display gives no registry";
    return nullptr;
  }
  wl_registry_add_listener(w.registry_, &Events::kRegistry, &w);
  // The globals, then what the outputs say of themselves.
  if (wl_display_roundtrip(w.display_) < 0 || wl_display_roundtrip(w.display_) < 0) {
    error = std::string("the Wayland display failed at start (") + std::strerror(errno) + ")";
    return nullptr;
  }
  if (w.compositor_ == nullptr || w.shm_ == nullptr) {
    error = "the Wayland compositor offers no surfaces in shared memory";
    return nullptr;
  }
  if (!w.Decorate(title, error)) {
    return nullptr;
  }
  w.connection_ = WaylandConnection(w.display_, false);
  return window;
}

bool WaylandWindow::Decorate(const char* title, std::string& error) {
  surface_ = wl_compositor_create_surface(compositor_);
  if (surface_ == nullptr) {
    error = "the Wayland compositor made no surface";
    return false;
  }
  wl_surface_add_listener(surface_, &Events::kSurface, this);
  const OutputStart start = StartOn(Showing());
  bufferScale_ = start.bufferScale;
  floating_ = start.size;
  if (seatName_ != 0) {
    MakeSeat();
  }
  decorated = this;
  decor_ = libdecor_new(display_, &Events::decor);
  if (decor_ == nullptr) {
    error = "libdecor cannot decorate windows here";
    return false;
  }
  frame_ = libdecor_decorate(decor_, surface_, &Events::frame, this);
  if (frame_ == nullptr || !decorError_.empty()) {
    error = "libdecor cannot decorate the window (" + decorError_ + ")";
    return false;
  }
  libdecor_frame_set_title(frame_, title);
  libdecor_frame_set_app_id(frame_, "slide");
  SetLimits();
  libdecor_frame_map(frame_);
  for (int tries = 0; !configured_ && decorError_.empty() && tries < kConfigureTries; ++tries) {
    if (wl_display_roundtrip(display_) < 0) {
      error = std::string("the Wayland display failed at start (") + std::strerror(errno) + ")";
      return false;
    }
  }
  if (!configured_) {
    error = decorError_.empty() ? "the Wayland compositor never said how to show the window"
                                : "libdecor cannot decorate the window (" + decorError_ + ")";
    return false;
  }
  return true;
}

void WaylandWindow::MakeSeat() {
  auto* seat = Bind<wl_seat>(registry_, seatName_, wl_seat_interface, seatVersion_);
  if (seat == nullptr) {
    return;
  }
  seat_ = std::make_unique<WaylandSeat>(seat, surface_, compositor_, shm_);
  seat_->SetScale(bufferScale_);
  seat_->ShowPointer(pointerShown_);
  if (pointerImage_.width > 0) {
    seat_->SetPointerImage(pointerImage_);
  }
}

WaylandWindow::~WaylandWindow() {
  connection_.reset();
  seat_.reset();
  if (frame_ != nullptr) {
    libdecor_frame_unref(frame_);
  }
  if (decor_ != nullptr) {
    libdecor_unref(decor_);
  }
  decorated = nullptr;
  if (surface_ != nullptr) {
    wl_surface_destroy(surface_);
  }
  for (const Output& o : outputs_) {
    wl_output_destroy(o.output);
  }
  if (shm_ != nullptr) {
    wl_shm_destroy(shm_);
  }
  if (subcompositor_ != nullptr) {
    wl_subcompositor_destroy(subcompositor_);
  }
  if (compositor_ != nullptr) {
    wl_compositor_destroy(compositor_);
  }
  if (registry_ != nullptr) {
    wl_registry_destroy(registry_);
  }
  if (display_ != nullptr) {
    wl_display_disconnect(display_);
  }
}

void WaylandWindow::Configure(libdecor_configuration* configuration) {
  libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
  if (!libdecor_configuration_get_window_state(configuration, &state)) {
    state = LIBDECOR_WINDOW_STATE_NONE;
  }
  const bool maximised = (state & LIBDECOR_WINDOW_STATE_MAXIMIZED) != 0;
  fullscreen_ = (state & LIBDECOR_WINDOW_STATE_FULLSCREEN) != 0;
  constexpr int kTiled = LIBDECOR_WINDOW_STATE_TILED_LEFT | LIBDECOR_WINDOW_STATE_TILED_RIGHT |
                         LIBDECOR_WINDOW_STATE_TILED_TOP | LIBDECOR_WINDOW_STATE_TILED_BOTTOM;
  const bool floating = !maximised && !fullscreen_ && (state & kTiled) == 0;
  // A size of nothing leaves the choice to the window: its own, or the one it had before.
  WindowSize asked;
  if (!libdecor_configuration_get_content_size(configuration, frame_, &asked.width,
                                               &asked.height) ||
      asked.width <= 0 || asked.height <= 0) {
    asked = floating_;
  }
  const int largest = kMaxWindowSide / bufferScale_;
  const WindowSize size{std::min(asked.width, largest), std::min(asked.height, largest)};
  if (floating) {
    floating_ = size;
  }
  libdecor_state* taken = libdecor_state_new(size.width, size.height);
  libdecor_frame_commit(frame_, taken, configuration);
  libdecor_state_free(taken);
  // The host reads the first size as it starts, and draws the first frame whole.
  const bool first = !configured_;
  configured_ = true;
  if (size != size_) {
    size_ = size;
    if (!first) {
      PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, Size().width, Size().height);
    }
  } else if (!first) {
    // The answer to the compositor, and the decorations libdecor drew for it (their surfaces wait
    // for the window's), take effect with the window's next commit. A new size comes with the
    // frame drawn at it; the same size would wait for a frame that may not change for a while.
    wl_surface_commit(surface_);
  }
  if (maximised != maximised_) {
    maximised_ = maximised;
    PushWindowEvent(maximised ? SDL_WINDOWEVENT_MAXIMIZED : SDL_WINDOWEVENT_RESTORED);
  }
}

const WaylandWindow::Output* WaylandWindow::Showing() const {
  for (const Output& o : outputs_) {
    if (o.output == on_) {
      return &o;
    }
  }
  return outputs_.empty() ? nullptr : &outputs_.front();
}

// As on X11, the largest whole scale that fits the output, in its pixels; an output of scale 2
// shows each of the compositor's units as two of them each way.
OutputStart WaylandWindow::StartOn(const Output* output) const {
  if (output == nullptr || output->width <= 0 || output->height <= 0) {
    return StartOnOutput(0, 0, 1);
  }
  const int width = output->sideways ? output->height : output->width;
  const int height = output->sideways ? output->width : output->height;
  // A compositor without buffer scales takes every buffer in units.
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(compositor_)) <
      WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) {
    return StartOnOutput(width / output->scale, height / output->scale, 1);
  }
  return StartOnOutput(width, height, output->scale);
}

void WaylandWindow::SetLimits() {
  // The screen's own size in pixels, in whole units.
  const int b = bufferScale_;
  libdecor_frame_set_min_content_size(frame_, (machine::kScreenWidth + b - 1) / b,
                                      (machine::kScreenHeight + b - 1) / b);
  libdecor_frame_set_max_content_size(frame_, kMaxWindowSide / b, kMaxWindowSide / b);
}

void WaylandWindow::Rescale() {
  const int scale = StartOn(Showing()).bufferScale;
  if (!configured_ || scale == bufferScale_) {
    return;
  }
  bufferScale_ = scale;
  SetLimits();
  if (seat_ != nullptr) {
    seat_->SetScale(scale);
    if (pointerImage_.width > 0 && !seat_->SetPointerImage(pointerImage_)) {
      Warn("cannot make the pointer", "the pointer's shared memory");
    }
  }
  // The window keeps its size in units, as the compositor keeps other windows', and so the same
  // size on the new output; but a window of its own size grows to the smallest that holds the
  // screen's pixels, which one from a small output of a large scale may not.
  const WindowSize least{(machine::kScreenWidth + scale - 1) / scale,
                         (machine::kScreenHeight + scale - 1) / scale};
  if (libdecor_frame_is_floating(frame_) &&
      (size_.width < least.width || size_.height < least.height)) {
    size_ = {std::max(size_.width, least.width), std::max(size_.height, least.height)};
    floating_ = size_;
    libdecor_state* taken = libdecor_state_new(size_.width, size_.height);
    libdecor_frame_commit(frame_, taken, nullptr);
    libdecor_state_free(taken);
  }
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, Size().width, Size().height);
}

Clock::duration WaylandWindow::Refresh() const {
  const Output* o = Showing();
  const int64_t millihertz = o != nullptr && o->millihertz > 0 ? o->millihertz : kDefaultMillihertz;
  return std::chrono::nanoseconds(kPicosecondsPerSecond / millihertz);
}

void WaylandWindow::ToggleFullscreen() {
  if (fullscreen_) {
    libdecor_frame_unset_fullscreen(frame_);
  } else {
    libdecor_frame_set_fullscreen(frame_, nullptr);
  }
}

void WaylandWindow::ShowPointer(bool visible) {
  pointerShown_ = visible;
  if (seat_ != nullptr) {
    seat_->ShowPointer(visible);
  }
}

bool WaylandWindow::SetPointerImage(const Picture& image) {
  pointerImage_ = image;
  if (seat_ != nullptr && !seat_->SetPointerImage(image)) {
    Warn("cannot make the pointer", "the pointer's shared memory");
    return false;
  }
  return true;
}

std::unique_ptr<View> WaylandWindow::OpenView(bool /*surfaceOnly*/, std::string& /*error*/) {
  return WaylandView::Make(*this);
}

int WaylandWindow::Fd() const {
  return wl_display_get_fd(display_);
}

bool WaylandWindow::Pump() {
  auto failed = [](const char* call) {
    SDL_SetError("%s: %s", call, std::strerror(errno));
    return false;
  };
  while (wl_display_prepare_read(display_) != 0) {
    if (wl_display_dispatch_pending(display_) < 0) {
      return failed("wl_display_dispatch_pending");
    }
  }
  pollfd connection{Fd(), POLLIN, 0};
  if (poll(&connection, 1, 0) > 0) {
    if (wl_display_read_events(display_) < 0) {
      return failed("wl_display_read_events");
    }
  } else {
    wl_display_cancel_read(display_);
  }
  if (wl_display_dispatch_pending(display_) < 0) {
    return failed("wl_display_dispatch_pending");
  }
  // What the handlers asked (libdecor's commits, the pointer's image) goes now, before any sleep.
  // A full socket sends the rest at the next pump.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
    return failed("wl_display_flush");
  }
  return true;
}

std::optional<Clock::time_point> WaylandWindow::NextMoment() const {
  return seat_ != nullptr ? seat_->NextMoment() : std::nullopt;
}

void WaylandWindow::Tend(Clock::time_point now) {
  if (seat_ != nullptr) {
    seat_->Tend(now);
  }
}

}  // namespace host::sdl
