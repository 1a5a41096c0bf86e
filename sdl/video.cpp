// Presenting: what changed in the composed frame, through the window's view, paced by the
// display's refresh; and the pointer's image at the window's scale.
#include "sdl/video.h"

#include <string_view>

#include "host/pointer_image.h"
#include "sdl/report.h"
#include "sdl/window_shape.h"
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
#include "sdl/wayland_view.h"
#include "sdl/wayland_window.h"
#endif

namespace host::sdl {

namespace {

constexpr int kDefaultRefreshHz = 60;
constexpr int64_t kNsPerSecond = 1'000'000'000;

Clock::duration RefreshOf(SDL_Window* window) {
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_DisplayMode mode{};
  int hz = kDefaultRefreshHz;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    hz = mode.refresh_rate;
  }
  return std::chrono::nanoseconds(kNsPerSecond / hz);
}

// No Wayland client may move the pointer. Asked to while the pointer is hidden, SDL instead locks
// it where it stands and reads its relative motion, until it is shown again; so the host does not
// ask there, and the driver keeps the position it was given until the next real motion.
bool DriverMovesPointer() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver == nullptr || std::string_view(driver) != "wayland";
}

}  // namespace

Video::Video(SDL_Window* window, WaylandWindow* native)
    : window_(window),
      native_(native),
      pacing_(DisplayRefresh()),
      movesPointer_(native == nullptr && DriverMovesPointer()) {
  Resized();
}

Clock::duration Video::DisplayRefresh() const {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (native_ != nullptr) {
    return native_->Refresh();
  }
#endif
  return RefreshOf(window_);
}

Video::~Video() {
  if (cursor_ != nullptr) {
    SDL_FreeCursor(cursor_);
  }
}

bool Video::OpenView(bool surfaceOnly, std::string& error) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (native_ != nullptr) {
    view_ = WaylandView::Make(*native_);
    return true;
  }
#endif
  view_ = sdl::OpenView(window_, surfaceOnly, error);
  return view_ != nullptr;
}

void Video::Resized() {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  shownSize_ = native_ != nullptr ? native_->Size() : ShownSize(window_);
#else
  shownSize_ = ShownSize(window_);
#endif
  layout_ = LayoutFor(shownSize_.width, shownSize_.height);
  MakePointer();
  pacing_.Redraw();
}

void Video::DisplayChanged() {
  pacing_.SetRefresh(DisplayRefresh());
}

void Video::MakePointer() {
  // Until the first frame is up the system's own pointer serves; making ours costs the start some
  // milliseconds more on X.
  if (layout_.scale == cursorScale_ || !pacing_.PresentedOnce()) {
    return;
  }
  Picture arrow = PointerImage(layout_.scale);
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (native_ != nullptr) {
    if (!native_->SetPointerImage(arrow)) {
      Warn("cannot make the pointer", "the pointer's shared memory");
      return;
    }
    cursorScale_ = layout_.scale;
    return;
  }
#endif
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(
      arrow.rgba.data(), arrow.width, arrow.height, 32, arrow.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (image == nullptr) {
    Warn("cannot make the pointer", "SDL_CreateRGBSurfaceWithFormatFrom");
    return;
  }
  SDL_Cursor* made = SDL_CreateColorCursor(image, 0, 0);
  SDL_FreeSurface(image);
  if (made == nullptr) {
    Warn("cannot make the pointer", "SDL_CreateColorCursor");
    return;
  }
  SDL_SetCursor(made);
  if (cursor_ != nullptr) {
    SDL_FreeCursor(cursor_);
  }
  cursor_ = made;
  cursorScale_ = layout_.scale;
}

void Video::ShowPointer(bool visible) {
  if (!pacing_.PresentedOnce()) {
    pointerShown_ = visible;
    return;
  }
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (native_ != nullptr) {
    native_->ShowPointer(visible);
    return;
  }
#endif
  if (SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE) < 0) {
    Warn(visible ? "cannot show the pointer" : "cannot hide the pointer", "SDL_ShowCursor");
  }
}

void Video::PlacePointer(int x, int y) {
  if (!movesPointer_) {
    return;
  }
  if (!pacing_.PresentedOnce()) {
    pointerPlace_ = ScreenPoint{x, y};
    return;
  }
  const ScreenPoint at = WindowPointAt(layout_, x, y);
  SDL_WarpMouseInWindow(window_, at.x, at.y);
}

void Video::Present(machine::Machine& machine, Clock::time_point now) {
  pacing_.Tried(now);
  const View::Readiness ready = view_->Prepare(shownSize_);
  if (ready == View::Readiness::kNotNow) {
    return;
  }
  machine::ComposeFrame(machine.graphics, machine.text, composed_.data());
  const bool whole = drawWhole_ || pacing_.RedrawAsked() || ready == View::Readiness::kUnknown;
  const ScreenRect changed = whole ? ScreenRect{} : Difference(shown_.data(), composed_.data());
  if (!changed.Empty()) {
    // Should the window take only part of this frame, nothing it shows is known any more.
    drawWhole_ = true;
    if (!view_->Show(composed_.data(), changed, whole)) {
      return;
    }
    drawWhole_ = false;
    shown_.swap(composed_);
  }
  const bool first = !pacing_.PresentedOnce();
  pacing_.Presented(machine.FrameVersion());
  if (first) {
    SettlePointer();
  }
}

// What the program asked of the pointer before the first frame: the window is not seen before it,
// and each of these waits on the X server.
void Video::SettlePointer() {
  MakePointer();
  ShowPointer(pointerShown_);
  if (pointerPlace_) {
    PlacePointer(pointerPlace_->x, pointerPlace_->y);
  }
}

}  // namespace host::sdl
