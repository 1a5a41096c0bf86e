// How the SDL host puts the composed frame in its window: one presenter of several, the first
// that the window can have.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/layout.h"
#include "host/pixels.h"

namespace host::sdl {

class View {
 public:
  virtual ~View() = default;

  enum class Readiness {
    kKnown,    // ready, and the window shows the frame last shown through this view
    kUnknown,  // ready, but what the window shows is not known (new pixels, new colours)
    kNotNow,   // the frame waits for the next refresh; a warning says so when something failed
  };
  // Gets ready for the next frame, in a window of the size it has on the display.
  virtual Readiness Prepare(WindowSize shown) = 0;
  // Puts `frame` in the window. `changed` holds every pixel in which it differs from `before`, the
  // frame the window shows; all of the screen when `whole`, and then the bars around it are drawn
  // too, and `before` is not known. False, with a warning given, when the window would not take it.
  virtual bool Show(const uint8_t* frame, const uint8_t* before, ScreenRect changed,
                    bool whole) = 0;
};

// The first presenter SDL's window can have, tried in order: the window surface, SDL's renderer.
// With `surfaceOnly` (the user chose how SDL makes the window's pixels) only the first. nullptr,
// with `error` set to one line, when none can be had. The host's own Wayland window has a
// presenter of its own (WaylandView).
std::unique_ptr<View> OpenView(SDL_Window* window, bool surfaceOnly, std::string& error);

// Draws `rect` of the frame into a 32-bit surface, scaled and centred as LayoutFor has it for the
// window's size, and with `whole` the bars around it too. A picture fitted to a window smaller
// than the screen is drawn whole, whatever `rect`: each of its pixels blends several of the
// screen's. Its pixels must hold each channel in a byte. A surface larger than the window (SDL's
// fullscreen that nobody carried out) is drawn only as far as the window reaches. The part drawn,
// in the surface's pixels, or nothing when the surface cannot be locked.
std::optional<WindowRect> DrawScaled(SDL_Surface* target, WindowSize shown, const uint8_t* frame,
                                     ScreenRect rect, bool whole, const PixelPalette& palette,
                                     uint32_t bar);

}  // namespace host::sdl
