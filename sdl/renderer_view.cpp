// The renderer's texture holds the screen at its own size; only the rectangle that changed is
// written into it, and the renderer scales it by whole pixels into the window.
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
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
}

bool RendererView::Show(const uint8_t* frame, const uint8_t* /*before*/, ScreenRect changed,
                        bool /*whole*/) {
  const SDL_Rect area{changed.x0, changed.y0, changed.x1 - changed.x0, changed.y1 - changed.y0};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, &area, &pixels, &pitch) != 0) {
    Warn("cannot draw in the window", "SDL_LockTexture");
    return false;
  }
  // The palette's colours as 0xRRGGBB are this format's pixels as they stand.
  static const PixelPalette kXrgb = XrgbPalette();
  ToPixels(frame, changed, kXrgb, 1, {static_cast<uint8_t*>(pixels), pitch, area.w, area.h});
  SDL_UnlockTexture(texture_);
  const Layout layout = LayoutFor(shown_.width, shown_.height);
  const SDL_Rect into{layout.offsetX, layout.offsetY, machine::kScreenWidth * layout.scale,
                      machine::kScreenHeight * layout.scale};
  if (SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE) != 0 ||
      SDL_RenderClear(renderer_) != 0 || SDL_RenderCopy(renderer_, texture_, nullptr, &into) != 0) {
    Warn("cannot draw in the window", "SDL_RenderClear or SDL_RenderCopy");
    return false;
  }
  SDL_RenderPresent(renderer_);
  return true;
}

}  // namespace host::sdl
