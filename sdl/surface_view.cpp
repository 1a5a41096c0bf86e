// The window surface, or a 32-bit canvas blitted into it where the surface's pixels are narrower.
#include "sdl/surface_view.h"

#include "sdl/report.h"

namespace host::sdl {

namespace {

// Whether the surface's pixels are drawn as they stand: 32 bits with a byte a channel, as the
// averaging of a picture fitted to a small window needs.
bool DrawnAsItStands(const SDL_PixelFormat* format) {
  // XRGB8888 passes. RGB565 fails with its two bytes, and ARGB2101010 fails by its layout although
  // it has four.
  return format->BytesPerPixel == 4 && SDL_PIXELTYPE(format->format) == SDL_PIXELTYPE_PACKED32 &&
         SDL_PIXELLAYOUT(format->format) == SDL_PACKEDLAYOUT_8888;
}

}  // namespace

std::unique_ptr<View> SurfaceView::Make(SDL_Window* window) {
  // This only tests that a surface can be had; Prepare asks again for each frame, since SDL
  // replaces the surface when the window's size changes.
  if (SDL_GetWindowSurface(window) == nullptr) {
    return nullptr;
  }
  return std::unique_ptr<View>(new SurfaceView(window));
}

SurfaceView::~SurfaceView() {
  // The window surface is SDL's own and goes with the window; only the canvas is freed here.
  if (canvas_ != nullptr) {
    SDL_FreeSurface(canvas_);
  }
}

View::Readiness SurfaceView::Prepare(WindowSize shown) {
  shown_ = shown;
  surface_ = SDL_GetWindowSurface(window_);
  if (surface_ == nullptr) {
    Warn("cannot draw in the window", "SDL_GetWindowSurface");
    return Readiness::kNotNow;
  }
  // The old pixels can be built upon only in the same surface at the same size. The size is
  // compared too, as a new surface may get the old one's address.
  bool known =
      surface_ == shownSurface_ && surface_->w == shownWidth_ && surface_->h == shownHeight_;
  target_ = surface_;
  if (!DrawnAsItStands(surface_->format)) {
    if (canvas_ == nullptr || canvas_->w != surface_->w || canvas_->h != surface_->h) {
      if (canvas_ != nullptr) {
        SDL_FreeSurface(canvas_);
      }
      canvas_ =
          SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, SDL_PIXELFORMAT_XRGB8888);
      if (canvas_ == nullptr) {
        Warn("cannot draw in the window", "SDL_CreateRGBSurfaceWithFormat");
        return Readiness::kNotNow;
      }
      // A new canvas holds none of the earlier picture, even where the surface is unchanged.
      known = false;
    }
    target_ = canvas_;
  }
  const SDL_PixelFormat* format = target_->format;
  // Palette and bar colours are pixel values of one format, so they are mapped again only when the
  // target's format changes, and whatever was drawn before then no longer counts.
  if (format->format != mappedFormat_) {
    palette_ = MapPalette(
        [format](uint8_t r, uint8_t g, uint8_t b) { return SDL_MapRGB(format, r, g, b); });
    bar_ = SDL_MapRGB(format, 0, 0, 0);
    mappedFormat_ = format->format;
    known = false;
  }
  shownSurface_ = surface_;
  shownWidth_ = surface_->w;
  shownHeight_ = surface_->h;
  return known ? Readiness::kKnown : Readiness::kUnknown;
}

bool SurfaceView::Show(const uint8_t* frame, const uint8_t* /*before*/, ScreenRect changed,
                       bool whole) {
  const std::optional<WindowRect> drawn =
      DrawScaled(target_, shown_, frame, changed, whole, palette_, bar_);
  if (!drawn) {
    Warn("cannot draw in the window", "SDL_LockSurface");
    return false;
  }
  // Nothing was drawn, so there is nothing to copy or update, and that is no failure.
  if (drawn->width <= 0 || drawn->height <= 0) {
    return true;
  }
  SDL_Rect rect{drawn->x, drawn->y, drawn->width, drawn->height};
  // SDL_BlitSurface writes the clipped rectangle back into its destination argument; the copy
  // keeps `rect` whole for the update below. Canvas and surface have the same size, so one place
  // serves both.
  SDL_Rect into = rect;
  if (target_ != surface_ && SDL_BlitSurface(target_, &rect, surface_, &into) != 0) {
    Warn("cannot draw in the window", "SDL_BlitSurface");
    return false;
  }
  if (SDL_UpdateWindowSurfaceRects(window_, &rect, 1) != 0) {
    Warn("cannot draw in the window", "SDL_UpdateWindowSurfaceRects");
    return false;
  }
  return true;
}

}  // namespace host::sdl
