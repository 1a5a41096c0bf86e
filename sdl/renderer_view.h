// Presenting through SDL's renderer, for a window that has no surface to draw in (Wayland): the
// screen kept in a streaming texture of its own size, copied into the window at the layout's scale.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "sdl/view.h"

namespace host::sdl {

class RendererView : public View {
 public:
  // The renderer and its texture for the window; nullptr, with SDL's reason, when either fails.
  static std::unique_ptr<View> Make(SDL_Window* window);
  ~RendererView() override;
  RendererView(const RendererView&) = delete;
  RendererView& operator=(const RendererView&) = delete;

  // The texture keeps what was last written into it.
  Readiness Prepare(WindowSize shown) override {
    shown_ = shown;
    return Readiness::kKnown;
  }
  // Only what changed goes into the texture; the window is drawn whole from it, since a
  // renderer's back buffer keeps nothing.
  bool Show(const uint8_t* frame, const uint8_t* before, ScreenRect changed, bool whole) override;

 private:
  RendererView(SDL_Renderer* renderer, SDL_Texture* texture)
      : renderer_(renderer), texture_(texture) {}
  // Writes the frame into the texture the layout copies from, and gives that texture; nullptr,
  // with a warning given, when it cannot.
  SDL_Texture* Fill(const uint8_t* frame, ScreenRect changed, const Layout& layout);

  SDL_Renderer* renderer_;
  // The screen at its own size.
  SDL_Texture* texture_;
  // The picture fitted to a window smaller than the screen, made at the first such window.
  SDL_Texture* fitted_ = nullptr;
  WindowSize fittedSize_;
  WindowSize shown_;
};

}  // namespace host::sdl
