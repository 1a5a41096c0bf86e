// Presenting: the composed frame scaled by whole pixels into the window surface, only what changed;
// where the window has no surface, into the Wayland compositor's shared memory, or through SDL's
// renderer.
#include "sdl/video.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "machine/pointer_shape.h"
#include "sdl/report.h"
#include "sdl/window_shape.h"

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

Video::Video(SDL_Window* window)
    : window_(window), refresh_(RefreshOf(window)), movesPointer_(DriverMovesPointer()) {
  Resized();
}

Video::~Video() {
  if (cursor_ != nullptr) {
    SDL_FreeCursor(cursor_);
  }
  if (canvas_ != nullptr) {
    SDL_FreeSurface(canvas_);
  }
}

void Video::Resized() {
  shownSize_ = ShownSize(window_);
  layout_ = LayoutFor(shownSize_.width, shownSize_.height);
  MakePointer();
  repaint_ = true;
}

void Video::DisplayChanged() {
  refresh_ = RefreshOf(window_);
}

void Video::MakePointer() {
  if (layout_.scale == cursorScale_) {
    return;
  }
  const int size = machine::kPointerSize * layout_.scale;
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (image == nullptr) {
    Warn("cannot make the pointer", "SDL_CreateRGBSurfaceWithFormat");
    return;
  }
  const uint32_t clear = SDL_MapRGBA(image->format, 0, 0, 0, 0);
  const uint32_t outline = SDL_MapRGBA(image->format, 0, 0, 0, 255);
  const uint32_t fill = SDL_MapRGBA(image->format, 255, 255, 255, 255);
  auto* pixels = static_cast<uint8_t*>(image->pixels);
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + y * image->pitch);
    for (int x = 0; x < size; ++x) {
      const char c = machine::kDefaultPointer[y / layout_.scale][x / layout_.scale];
      row[x] = c == '#' ? outline : c == 'o' ? fill : clear;
    }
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
  if (SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE) < 0) {
    Warn(visible ? "cannot show the pointer" : "cannot hide the pointer", "SDL_ShowCursor");
  }
}

void Video::PlacePointer(int x, int y) {
  if (!movesPointer_) {
    return;
  }
  const ScreenPoint at = WindowPointAt(layout_, x, y);
  SDL_WarpMouseInWindow(window_, at.x, at.y);
}

bool Video::FramePending(const machine::Machine& machine) const {
  return !minimised_ &&
         (!presentedOnce_ || repaint_ || machine.FrameVersion() != presentedVersion_);
}

std::optional<Clock::time_point> Video::NextMoment(const machine::Machine& machine) const {
  if (!FramePending(machine)) {
    return std::nullopt;
  }
  return lastPresent_ + refresh_;
}

bool Video::PresentIfDue(machine::Machine& machine, Clock::time_point now) {
  if (!FramePending(machine) || (presentedOnce_ && now - lastPresent_ < refresh_)) {
    return false;
  }
  Present(machine, now);
  return true;
}

// Draws `rect` of the composed frame into the target, scaled and centred as the window's layout
// has it, and with `whole` the bars around it too; `drawn` is set to the part that changed.
bool Video::DrawInto(SDL_Surface* target, ScreenRect rect, bool whole, SDL_Rect& drawn) {
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) {
    return false;
  }
  // A surface larger than the window (SDL's fullscreen that nobody carried out) is seen only as far
  // as the window reaches.
  const int width = std::min(target->w, shownSize_.width);
  const int height = std::min(target->h, shownSize_.height);
  const Layout at = LayoutFor(width, height);
  auto* pixels = static_cast<uint8_t*>(target->pixels);
  auto rowAt = [&](int y) { return reinterpret_cast<uint32_t*>(pixels + y * target->pitch); };
  // Only a window smaller than the screen clips, and then from the right and the bottom.
  const int screenRight = std::min(at.offsetX + machine::kScreenWidth * at.scale, width);
  const int screenBottom = std::min(at.offsetY + machine::kScreenHeight * at.scale, height);
  if (whole) {
    rect = ScreenRect{};
    for (int y = 0; y < height; ++y) {
      uint32_t* row = rowAt(y);
      if (y < at.offsetY || y >= screenBottom) {
        std::fill_n(row, width, bar_);
      } else {
        std::fill_n(row, std::min(at.offsetX, width), bar_);
        std::fill(row + screenRight, row + width, bar_);
      }
    }
  }
  const int left = std::min(at.offsetX + rect.x0 * at.scale, screenRight);
  const int right = std::min(at.offsetX + rect.x1 * at.scale, screenRight);
  const int top = std::min(at.offsetY + rect.y0 * at.scale, screenBottom);
  const int bottom = std::min(at.offsetY + rect.y1 * at.scale, screenBottom);
  for (int sy = rect.y0, y = top; y < bottom; ++sy) {
    uint32_t* row = rowAt(y);
    const uint8_t* in = composed_.data() + sy * machine::kScreenWidth;
    for (int sx = rect.x0, x = left; x < right; ++sx) {
      const int end = std::min(x + at.scale, right);
      std::fill(row + x, row + end, mapped_[in[sx]]);
      x = end;
    }
    const int rowEnd = std::min(y + at.scale, bottom);
    for (int copy = y + 1; copy < rowEnd; ++copy) {
      std::memcpy(rowAt(copy) + left, row + left, static_cast<size_t>(right - left) * 4);
    }
    y = rowEnd;
  }
  if (SDL_MUSTLOCK(target)) {
    SDL_UnlockSurface(target);
  }
  drawn = whole ? SDL_Rect{0, 0, width, height} : SDL_Rect{left, top, right - left, bottom - top};
  return true;
}

bool Video::DrawWithoutSurface() {
  wayland_ = WaylandView::Make(window_);
  if (wayland_ != nullptr) {
    return true;
  }
  renderer_ = RendererView::Make(window_);
  return renderer_ != nullptr;
}

void Video::Presented(const machine::Machine& machine) {
  presentedVersion_ = machine.FrameVersion();
  repaint_ = false;
  presentedOnce_ = true;
}

bool Video::MapPalette(const SDL_PixelFormat* format) {
  if (format->format == mappedFormat_) {
    return false;
  }
  for (int i = 0; i < machine::kPaletteSize; ++i) {
    const uint32_t rgb = machine::kPaletteRgb[i];
    mapped_[i] = SDL_MapRGB(format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  bar_ = SDL_MapRGB(format, 0, 0, 0);
  mappedFormat_ = format->format;
  return true;
}

void Video::Present(machine::Machine& machine, Clock::time_point now) {
  // Whatever happens below, the next try waits its refresh: a failing window must not eat the CPU.
  lastPresent_ = now;
  if (wayland_ != nullptr) {
    PresentThroughWayland(machine);
    return;
  }
  if (renderer_ != nullptr) {
    PresentThroughRenderer(machine);
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    Warn("cannot draw in the window", "SDL_GetWindowSurface");
    return;
  }
  SDL_Surface* target = surface;
  if (surface->format->BytesPerPixel != 4) {
    if (canvas_ == nullptr || canvas_->w != surface->w || canvas_->h != surface->h) {
      if (canvas_ != nullptr) {
        SDL_FreeSurface(canvas_);
      }
      canvas_ =
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
      if (canvas_ == nullptr) {
        Warn("cannot draw in the window", "SDL_CreateRGBSurfaceWithFormat");
        return;
      }
      drawWhole_ = true;
    }
    target = canvas_;
  }
  if (MapPalette(target->format)) {
    drawWhole_ = true;
  }
  // A window shown again, or resized, may have lost what it showed.
  const bool whole = drawWhole_ || repaint_ || surface != shownSurface_ ||
                     surface->w != shownWidth_ || surface->h != shownHeight_;
  machine::ComposeFrame(machine.graphics, machine.text, composed_.data());
  const ScreenRect changed = whole ? ScreenRect{} : Difference(shown_.data(), composed_.data());
  if (!changed.Empty()) {
    // Should the window take only part of this frame, nothing it shows is known any more.
    drawWhole_ = true;
    SDL_Rect drawn{};
    if (!DrawInto(target, changed, whole, drawn)) {
      Warn("cannot draw in the window", "SDL_LockSurface");
      return;
    }
    SDL_Rect into = drawn;
    const bool visible = drawn.w > 0 && drawn.h > 0;
    if (visible && target != surface && SDL_BlitSurface(target, &drawn, surface, &into) != 0) {
      Warn("cannot draw in the window", "SDL_BlitSurface");
      return;
    }
    if (visible && SDL_UpdateWindowSurfaceRects(window_, &drawn, 1) != 0) {
      Warn("cannot draw in the window", "SDL_UpdateWindowSurfaceRects");
      return;
    }
    drawWhole_ = false;
    shown_.swap(composed_);
    shownSurface_ = surface;
    shownWidth_ = surface->w;
    shownHeight_ = surface->h;
  }
  Presented(machine);
}

// The texture keeps the frame last written into it, so only what changed since goes into it; the
// window is drawn whole from it at every present, since a renderer's back buffer keeps nothing.
void Video::PresentThroughRenderer(machine::Machine& machine) {
  machine::ComposeFrame(machine.graphics, machine.text, composed_.data());
  const ScreenRect changed =
      drawWhole_ ? ScreenRect{} : Difference(shown_.data(), composed_.data());
  if (!changed.Empty() || repaint_) {
    drawWhole_ = true;
    if (!changed.Empty() && !renderer_->Update(composed_.data(), changed)) {
      Warn("cannot draw in the window", "SDL_LockTexture");
      return;
    }
    if (!renderer_->Present(layout_)) {
      Warn("cannot draw in the window", "SDL_RenderClear or SDL_RenderCopy");
      return;
    }
    drawWhole_ = false;
    shown_.swap(composed_);
  }
  Presented(machine);
}

// Each buffer holds the frame drawn in it, from the present before last: what differs from that is
// drawn anew, and what differs from the frame shown is what the compositor is told changed.
void Video::PresentThroughWayland(machine::Machine& machine) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  bool failed = false;
  WaylandView::Buffer* buffer = wayland_->FreeBuffer(width, height, failed);
  if (buffer == nullptr) {
    // Both buffers still in the compositor's hands: the frame goes at the next refresh.
    if (failed) {
      Warn("cannot draw in the window", "making the shared frames");
    }
    return;
  }
  machine::ComposeFrame(machine.graphics, machine.text, composed_.data());
  const bool whole = drawWhole_ || repaint_ || wayland_->Fresh();
  const ScreenRect changed = whole ? ScreenRect{} : Difference(shown_.data(), composed_.data());
  if (!changed.Empty()) {
    const bool remapped = MapPalette(buffer->surface->format);
    const bool redrawWhole = whole || remapped || !buffer->known;
    const ScreenRect stale =
        redrawWhole ? ScreenRect{} : Difference(buffer->frame.data(), composed_.data());
    SDL_Rect drawn{};
    buffer->known = false;
    if (!stale.Empty() && !DrawInto(buffer->surface, stale, redrawWhole, drawn)) {
      Warn("cannot draw in the window", "SDL_LockSurface");
      return;
    }
    buffer->known = true;
    buffer->frame = composed_;
    const Layout at = LayoutFor(width, height);
    const int right = std::min(at.offsetX + machine::kScreenWidth * at.scale, width);
    const int bottom = std::min(at.offsetY + machine::kScreenHeight * at.scale, height);
    const int left = std::min(at.offsetX + changed.x0 * at.scale, right);
    const int top = std::min(at.offsetY + changed.y0 * at.scale, bottom);
    const SDL_Rect damage =
        whole ? SDL_Rect{0, 0, width, height}
              : SDL_Rect{left, top, std::min(at.offsetX + changed.x1 * at.scale, right) - left,
                         std::min(at.offsetY + changed.y1 * at.scale, bottom) - top};
    drawWhole_ = true;
    if (!wayland_->Present(*buffer, damage, whole)) {
      Warn("cannot draw in the window", "wl_display_flush");
      return;
    }
    drawWhole_ = false;
    shown_.swap(composed_);
  }
  Presented(machine);
}

}  // namespace host::sdl
