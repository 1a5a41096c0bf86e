// The presenters in the order they are tried, and the drawing two of them share.
#include "sdl/view.h"

#include <algorithm>
#include <array>
#include <optional>

#include "sdl/renderer_view.h"
#include "sdl/report.h"
#include "sdl/surface_view.h"

namespace host::sdl {

namespace {

struct Presenter {
  std::unique_ptr<View> (*make)(SDL_Window* window);
  // The call whose failure says why there is none.
  const char* call;
};

// The window surface drawn by the CPU paints the first frame soonest and costs least memory. Some
// drivers (Wayland) have none without the accelerated framebuffer, which costs more memory, and
// time at each frame, than a renderer handed only the part of the screen that changed.
constexpr std::array<Presenter, 2> kPresenters{{
    {SurfaceView::Make, "SDL_GetWindowSurface"},
    {RendererView::Make, "SDL_CreateRenderer"},
}};

}  // namespace

std::unique_ptr<View> OpenView(SDL_Window* window, bool surfaceOnly, std::string& error) {
  const size_t tried = surfaceOnly ? 1 : kPresenters.size();
  for (size_t i = 0; i < tried; ++i) {
    SDL_ClearError();
    std::unique_ptr<View> view = kPresenters[i].make(window);
    if (view != nullptr) {
      return view;
    }
    error = "cannot draw in the window (" + Reason(kPresenters[i].call) + ")";
  }
  return nullptr;
}

std::optional<WindowRect> DrawScaled(SDL_Surface* target, WindowSize shown, const uint8_t* frame,
                                     ScreenRect rect, bool whole, const PixelPalette& palette,
                                     uint32_t bar) {
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) {
    return std::nullopt;
  }
  const int width = std::min(target->w, shown.width);
  const int height = std::min(target->h, shown.height);
  auto* pixels = static_cast<uint8_t*>(target->pixels);
  auto rowAt = [&](int y) { return reinterpret_cast<uint32_t*>(pixels + y * target->pitch); };
  if (whole) {
    rect = ScreenRect{};
    const WindowRect screen = InWindow(rect, width, height);
    for (int y = 0; y < height; ++y) {
      uint32_t* row = rowAt(y);
      if (y < screen.y || y >= screen.y + screen.height) {
        std::fill_n(row, width, bar);
      } else {
        std::fill_n(row, std::min(screen.x, width), bar);
        std::fill(row + screen.x + screen.width, row + width, bar);
      }
    }
  }
  const Layout layout = LayoutFor(width, height);
  const WindowRect drawn = InWindow(layout.Fitted() ? ScreenRect{} : rect, width, height);
  const PixelTarget into{pixels + static_cast<ptrdiff_t>(drawn.y) * target->pitch +
                             static_cast<ptrdiff_t>(drawn.x) * 4,
                         target->pitch, drawn.width, drawn.height};
  if (layout.Fitted()) {
    ToFittedPixels(frame, layout.area, palette, into);
  } else {
    ToPixels(frame, rect, palette, layout.scale, into);
  }
  if (SDL_MUSTLOCK(target)) {
    SDL_UnlockSurface(target);
  }
  return whole ? WindowRect{0, 0, width, height} : drawn;
}

}  // namespace host::sdl
