// Where the machine's screen lies in a window: the largest whole scale that fits, centred; on a
// page, the whole fit where a whole scale would leave too much of it unused, or the player's
// choice of crisp whole scales, and of the whole screen or only the board window at finger size.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/screen.h"

namespace host {

// Columns x0 to x1 - 1 and rows y0 to y1 - 1 of the emulated screen.
struct ScreenRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = machine::kScreenWidth;
  int y1 = machine::kScreenHeight;

  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  int Width() const { return x1 - x0; }
  int Height() const { return y1 - y0; }
  bool operator==(const ScreenRect&) const = default;
};

// The board window, its title bar with both boxes, the board and the clock line: all a game needs
// but the menus.
inline constexpr ScreenRect kBoardWindow{244, 110, 362, 261};

struct Layout {
  // The part of the screen shown: all of it, but in a page's board view.
  ScreenRect area;
  // Window pixels a screen pixel, each way. A page's fitted picture is drawn at this scale first,
  // pixel for pixel, and then smoothed once to its size; a window's smaller than the screen is
  // each window pixel the average of the screen pixels it covers.
  int scale = 1;
  int offsetX = 0;
  int offsetY = 0;
  // The picture of `area` in window pixels: its size times `scale` unless fitted.
  int width = machine::kScreenWidth;
  int height = machine::kScreenHeight;

  bool Fitted() const { return width != area.Width() * scale || height != area.Height() * scale; }
};

// For a window of `width` x `height` pixels: the largest whole scale that fits, centred. A window
// smaller than the screen either way (a window manager that ignores the smallest size asked for, a
// tiling one) shows the whole screen fitted to it, its shape kept, between bars: a picture cut
// would hide the menus or the board.
Layout LayoutFor(int width, int height);

// A page keeps the largest whole scale while it covers at least this share of the largest picture
// that fits, and is fitted otherwise. Looked at side by side, a whole scale and a fitted picture
// of the same size are alike from here up, while below it the whole scale leaves the wide bars of
// a phone lying on its side or of a window between two scales.
inline constexpr int kWholeShareTenths = 9;

// What a page shows: the whole screen, or the board window enlarged to fill the page.
enum class PageView { kScreen, kBoard };

// How a page scales it: `kFill` keeps the largest whole scale where it fills enough of the page
// and fits the picture to the page otherwise; `kCrisp` keeps the largest whole scale with bars
// around it, and fits only a page too small for the picture at its own size.
enum class PageFit { kFill, kCrisp };

// For a page of `width` x `height` device pixels, centred either way; a picture fitted to a page
// smaller than it is smaller than the screen.
Layout PageLayoutFor(int width, int height, PageView view = PageView::kScreen,
                     PageFit fit = PageFit::kFill);

// Whether a tile of the whole screen, laid out on this page, would be narrower than
// `fingerPixels` device pixels: too small for a fingertip, where the board view is the better one.
bool TilesTooSmall(int width, int height, PageFit fit, int fingerPixels);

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

// How a window opens on an output of `width` x `height` pixels (as it stands, turned or not) whose
// compositor counts `outputScale` of them to each unit of a window's size. The window's buffer is
// drawn in the output's own pixels, whole screen pixels, sharp: a compositor that enlarges a buffer
// drawn in units smooths it. The screen's scale in those pixels is the largest multiple of the
// output's scale that StartScale allows, so that the window is a whole number of units a screen
// pixel; on a small output of a large scale, where even one unit a screen pixel is too large, it is
// the scale StartScale finds for the pixels, and the window opens as it would on those pixels
// without the compositor's scale.
struct OutputStart {
  // Pixels of the window's buffer to a unit of its size, each way: the output's scale.
  int bufferScale = 1;
  // The window's content in units: the screen at its start scale in pixels, rounded up to whole
  // units where they are larger than those pixels.
  WindowSize size;

  bool operator==(const OutputStart&) const = default;
};
OutputStart StartOnOutput(int width, int height, int outputScale);

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// The screen pixel under a window pixel, fitted or not. Outside the area shown (the bars, or beyond
// the window during a drag) this lies outside it, and off the screen the driver clamps it.
ScreenPoint ScreenPointAt(const Layout& layout, int windowX, int windowY);

// The window pixel at the middle of a screen pixel, so that the motion it causes maps back to the
// same screen pixel.
ScreenPoint WindowPointAt(const Layout& layout, int x, int y);

// The smallest rectangle that holds every pixel in which two composed frames differ. A move of
// the game changes a cell or two, a ticking clock two digits: drawing and sending only that much
// costs a small part of a whole frame.
ScreenRect Difference(const uint8_t* a, const uint8_t* b);

// The same change, within `changed` (which holds all of it), as the parts of the screen far apart
// in which it lies: each run of changed rows with fewer than `gap` unchanged rows between them, as
// wide as the changes in it. A menu's title and the board, changed in one frame, are two parts.
std::vector<ScreenRect> DifferenceParts(const uint8_t* a, const uint8_t* b, ScreenRect changed,
                                        int gap);

}  // namespace host
