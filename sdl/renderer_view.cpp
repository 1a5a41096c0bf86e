// The renderer's texture holds the screen at its own size; only the rectangle that changed is
// written into it, and the renderer scales it by whole pixels into the window. A window smaller
// than the screen gets a texture of the fitted picture's size, drawn whole and copied pixel for
// pixel: the renderer's own filtering would skip screen pixels where it shrinks by more than two.
#include "sdl/renderer_view.h"

#include "host/pixels.h"
#include "sdl/report.h"

namespace host::sdl {

std::unique_ptr<View> RendererView::Make(SDL_Window* window) {
  // Drawn by Mesa in software, OpenGL ES 2 takes 4 MiB less than desktop OpenGL, and SDL tries the
  // others should it fail. A renderer the user names in the environment wins.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  // Without vertical sync: presenting must never make the program wait for the display.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) {
    return nullptr;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                        machine::kScreenWidth, machine::kScreenHeight);
  // The pixels stay square whatever the environment asks of SDL's scaling.
  if (texture == nullptr || SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest) != 0) {
    if (texture != nullptr) {
      SDL_DestroyTexture(texture);
    }
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  return std::unique_ptr<View>(new RendererView(renderer, texture));
}

RendererView::~RendererView() {
  if (fitted_ != nullptr) {
    SDL_DestroyTexture(fitted_);
  }
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
}

SDL_Texture* RendererView::Fill(const uint8_t* frame, ScreenRect changed, const Layout& layout) {
  // The palette's colours as 0xRRGGBB are this format's pixels as they stand.
  static const PixelPalette kXrgb = XrgbPalette();
  void* pixels = nullptr;
  int pitch = 0;
  if (!layout.Fitted()) {
    const SDL_Rect area{changed.x0, changed.y0, changed.Width(), changed.Height()};
    if (SDL_LockTexture(texture_, &area, &pixels, &pitch) != 0) {
      Warn("cannot draw in the window", "SDL_LockTexture");
      return nullptr;
    }
    ToPixels(frame, changed, kXrgb, 1, {static_cast<uint8_t*>(pixels), pitch, area.w, area.h});
    SDL_UnlockTexture(texture_);
    return texture_;
  }
  if (fitted_ == nullptr || fittedSize_ != WindowSize{layout.width, layout.height}) {
    if (fitted_ != nullptr) {
      SDL_DestroyTexture(fitted_);
    }
    fitted_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                layout.width, layout.height);
    if (fitted_ == nullptr || SDL_SetTextureScaleMode(fitted_, SDL_ScaleModeNearest) != 0) {
      Warn("cannot draw in the window", "SDL_CreateTexture or SDL_SetTextureScaleMode");
      return nullptr;
    }
    fittedSize_ = {layout.width, layout.height};
  }
  if (SDL_LockTexture(fitted_, nullptr, &pixels, &pitch) != 0) {
    Warn("cannot draw in the window", "SDL_LockTexture");
    return nullptr;
  }
  ToFittedPixels(frame, layout.area, kXrgb,
                 {static_cast<uint8_t*>(pixels), pitch, layout.width, layout.height});
  SDL_UnlockTexture(fitted_);
  return fitted_;
}

bool RendererView::Show(const uint8_t* frame, const uint8_t* /*before*/, ScreenRect changed,
                        bool /*whole*/) {
  const Layout layout = LayoutFor(shown_.width, shown_.height);
  SDL_Texture* texture = Fill(frame, changed, layout);
  if (texture == nullptr) {
    return false;
  }
  const SDL_Rect into{layout.offsetX, layout.offsetY, layout.width, layout.height};
  if (SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE) != 0 ||
      SDL_RenderClear(renderer_) != 0 || SDL_RenderCopy(renderer_, texture, nullptr, &into) != 0) {
    Warn("cannot draw in the window", "SDL_RenderClear or SDL_RenderCopy");
    return false;
  }
  SDL_RenderPresent(renderer_);
  return true;
}

}  // namespace host::sdl
