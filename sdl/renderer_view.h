// Presenting through SDL's renderer, for a window that has no surface to draw in (Wayland): the
// screen kept in a streaming texture of its own size, copied into the window at the layout's scale.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "hosts/layout.h"
#include "machine/compose.h"

namespace host::sdl {

class RendererView {
 public:
  // The renderer and its texture for the window; nullptr, with SDL's reason, when either fails.
  static std::unique_ptr<RendererView> Make(SDL_Window* window);
  ~RendererView();
  RendererView(const RendererView&) = delete;
  RendererView& operator=(const RendererView&) = delete;

  // Writes `rect` of the composed frame into the texture. Only that part is sent to the renderer.
  bool Update(const uint8_t* frame, ScreenRect rect);
  // Shows the texture in the window where the layout puts the screen, black around it.
  bool Present(const Layout& layout);

 private:
  RendererView(SDL_Renderer* renderer, SDL_Texture* texture)
      : renderer_(renderer), texture_(texture) {}

  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
};

}  // namespace host::sdl
