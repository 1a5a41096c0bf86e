// Where the machine's screen lies in a window: the largest whole scale that fits, centred; on a
// page, the whole fit where a whole scale would leave too much of it unused.
#pragma once

#include <cstdint>

#include "machine/screen.h"

namespace host {

struct Layout {
  // Window pixels a screen pixel, each way. A fitted picture is drawn at this scale first, pixel
  // for pixel, and then smoothed once to its size.
  int scale = 1;
  int offsetX = 0;
  int offsetY = 0;
  // The picture's size in window pixels: the screen's times `scale` unless fitted.
  int width = machine::kScreenWidth;
  int height = machine::kScreenHeight;

  bool Fitted() const {
    return width != machine::kScreenWidth * scale || height != machine::kScreenHeight * scale;
  }
};

// For a window of `width` x `height` pixels. A window smaller than the screen shows its top left
// corner rather than its middle: that is where the menu bar and the emblem are.
Layout LayoutFor(int width, int height);

// A page keeps the largest whole scale while it covers at least this share of the largest picture
// that fits, and is fitted otherwise. Looked at side by side, a whole scale and a fitted picture
// of the same size are alike from here up, while below it the whole scale leaves the wide bars of
// a phone lying on its side or of a window between two scales.
inline constexpr int kWholeShareTenths = 9;

// For a page of `width` x `height` device pixels: the largest whole scale where it fills enough
// of the page, else the largest picture that fits (smaller than the screen in a page smaller than
// it), centred either way.
Layout PageLayoutFor(int width, int height);

// The largest a window may become either way: the widest displays are 8192 pixels, and a
// fullscreen window takes a whole display, standing or lying. SDL counts the bytes of a window
// surface this large well inside 32 bits, where those of one of 32000 x 20000 wrap.
inline constexpr int kMaxWindowSide = 8192;

struct WindowSize {
  int width = 0;
  int height = 0;

  bool operator==(const WindowSize&) const = default;
};

// A window size brought within the largest.
WindowSize WithinWindowLimit(WindowSize size);

// The scale a window opens at on a display whose usable area (without its panels) is `width` x
// `height`: the largest whole scale whose window fits in nine tenths of that area, and at least 1,
// so that the whole window, its menu bar included, is on the screen with room around it.
int StartScale(int width, int height);

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// The screen pixel under a window pixel, fitted or not. Outside the screen (the bars, or beyond the
// window during a drag) this lies off the screen, and the driver clamps it.
ScreenPoint ScreenPointAt(const Layout& layout, int windowX, int windowY);

// The window pixel at the middle of a screen pixel, so that the motion it causes maps back to the
// same screen pixel.
ScreenPoint WindowPointAt(const Layout& layout, int x, int y);

// Columns x0 to x1 - 1 and rows y0 to y1 - 1 of the emulated screen.
struct ScreenRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = machine::kScreenWidth;
  int y1 = machine::kScreenHeight;

  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The smallest rectangle that holds every pixel in which two composed frames differ. A move of
// the game changes a cell or two, a ticking clock two digits: drawing and sending only that much
// costs a small part of a whole frame.
ScreenRect Difference(const uint8_t* a, const uint8_t* b);

}  // namespace host
