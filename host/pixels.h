// The composed frame's palette indices turned into 32-bit pixels, scaled by whole pixels or fitted
// to a picture smaller than the screen.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "host/layout.h"
#include "machine/compose.h"

namespace host {

using PixelPalette = std::array<uint32_t, machine::kPaletteSize>;

// Each colour of the palette as `pack(red, green, blue)` makes it a pixel.
template <typename Pack>
PixelPalette MapPalette(Pack&& pack) {
  PixelPalette pixels{};
  for (int i = 0; i < machine::kPaletteSize; ++i) {
    const uint32_t rgb = machine::kPaletteRgb[i];
    pixels[i] = pack(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                     static_cast<uint8_t>(rgb));
  }
  return pixels;
}

// Pixels of 0xRRGGBB, the top byte unused.
inline PixelPalette XrgbPalette() {
  return MapPalette(
      [](uint8_t r, uint8_t g, uint8_t b) { return uint32_t{r} << 16 | uint32_t{g} << 8 | b; });
}

// Pixels whose bytes lie red, green, blue, opaque alpha in memory (8-bit RGBA).
inline PixelPalette RgbaPalette() {
  return MapPalette([](uint8_t r, uint8_t g, uint8_t b) -> uint32_t {
    if constexpr (std::endian::native == std::endian::little) {
      return 0xFF000000U | uint32_t{b} << 16 | uint32_t{g} << 8 | r;
    } else {
      return uint32_t{r} << 24 | uint32_t{g} << 16 | uint32_t{b} << 8 | 0xFFU;
    }
  });
}

// Columns x to x + width - 1 and rows y to y + height - 1 of a window.
struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const WindowRect&) const = default;
};

// The window pixels that show `rect` of the screen in a window of `width` x `height` laid out as
// LayoutFor has it: in a fitted picture, every window pixel some of whose area the rectangle
// covers.
WindowRect InWindow(ScreenRect rect, int width, int height);

// Where pixels go: `pixels` is the top left of `rect` as drawn, rows `pitch` bytes apart, and
// nothing is written `width` or more pixels right of it or `height` or more rows below.
struct PixelTarget {
  uint8_t* pixels;
  ptrdiff_t pitch;
  int width;
  int height;
};

// Draws `rect` of the composed frame (the whole screen's indices) in the palette's pixels, each a
// square of `scale` pixels.
void ToPixels(const uint8_t* frame, ScreenRect rect, const PixelPalette& palette, int scale,
              const PixelTarget& into);

// Draws the window pixels `part` of a window laid out as `layout` has it, at a whole scale, into
// `into`, the pixel at the top left of `part`: a part that starts or ends inside a screen pixel's
// square draws the piece of it that lies within, and a part over the bars `bar`. What is drawn at
// a window pixel is the screen pixel ScreenPointAt finds there.
void ToWindowPixels(const uint8_t* frame, const Layout& layout, const WindowRect& part,
                    const PixelPalette& palette, uint32_t bar, const PixelTarget& into);

// Draws all of `area` of the composed frame into the whole of `into`, shrunk or stretched to its
// size: each pixel the average of the screen pixels it covers, each of those weighted by how much
// of it lies under the pixel, so that lines and text thinner than a pixel still show as shades.
// Each byte of a pixel is averaged apart from the others, so the palette's pixels must hold every
// channel in a byte of its own (as XRGB and RGBA do).
void ToFittedPixels(const uint8_t* frame, ScreenRect area, const PixelPalette& palette,
                    const PixelTarget& into);

}  // namespace host
