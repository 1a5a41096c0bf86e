// Where the machine's screen lies in a window: the largest whole scale that fits, centred.
#pragma once

#include <cstdint>

#include "machine/screen.h"

namespace platform {

struct Layout {
  int scale = 1;
  int offsetX = 0;
  int offsetY = 0;
};

// For a window of `width` x `height` pixels. A window smaller than the screen shows its top left
// corner rather than its middle: that is where the menu bar and the emblem are.
Layout LayoutFor(int width, int height);

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// The screen pixel under a window pixel. Outside the screen (the bars, or beyond the window during
// a drag) this lies off the screen, and the driver clamps it.
ScreenPoint ScreenPointAt(const Layout& layout, int windowX, int windowY);

// The window pixel at the middle of a screen pixel, so that the motion it causes maps back to the
// same screen pixel.
ScreenPoint WindowPointAt(const Layout& layout, int x, int y);

// Columns x0 to x1 - 1 and rows y0 to y1 - 1 of the emulated screen.
struct ScreenRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = kScreenWidth;
  int y1 = kScreenHeight;

  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The smallest rectangle that holds every pixel in which two composed frames differ. A move of
// the game changes a cell or two, a ticking clock two digits: drawing and sending only that much
// costs a small part of a whole frame.
ScreenRect Difference(const uint8_t* a, const uint8_t* b);

}  // namespace platform
