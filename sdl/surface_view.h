// Presenting in the window surface, which the CPU draws and SDL sends to the display: only the
// part that changed is drawn and sent.
#pragma once

#include <SDL.h>

#include <memory>

#include "sdl/view.h"

namespace host::sdl {

class SurfaceView : public View {
 public:
  // nullptr, with SDL's reason, when the window has no surface.
  static std::unique_ptr<View> Make(SDL_Window* window);
  ~SurfaceView() override;
  SurfaceView(const SurfaceView&) = delete;
  SurfaceView& operator=(const SurfaceView&) = delete;

  Readiness Prepare(WindowSize shown) override;
  bool Show(const uint8_t* frame, const uint8_t* before, ScreenRect changed, bool whole) override;

 private:
  explicit SurfaceView(SDL_Window* window) : window_(window) {}

  SDL_Window* window_;
  // Found by Prepare, for the Show that follows.
  SDL_Surface* surface_ = nullptr;
  SDL_Surface* target_ = nullptr;
  WindowSize shown_;
  // The surface last drawn in, and its size: a window shown again, or resized, may have another.
  const SDL_Surface* shownSurface_ = nullptr;
  int shownWidth_ = 0;
  int shownHeight_ = 0;
  PixelPalette palette_{};
  uint32_t bar_ = 0;
  uint32_t mappedFormat_ = SDL_PIXELFORMAT_UNKNOWN;
  // Only for a window whose pixels are not 32 bits with a byte a channel: drawn in those, then
  // converted.
  SDL_Surface* canvas_ = nullptr;
};

}  // namespace host::sdl
