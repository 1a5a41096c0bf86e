// The window's layout, its pointer mapping and the difference between two frames.
#include "host/layout.h"

#include <algorithm>
#include <cstring>

#include "machine/floor_div.h"

namespace host {

namespace {

// `area` at the largest whole scale that fits, centred, for a window that holds it at least once.
Layout WholeLayoutFor(const ScreenRect& area, int width, int height) {
  Layout layout;
  layout.area = area;
  // The smaller of the two whole quotients fits both ways. The caller must have made sure it is at
  // least 1: at 0 the layout would have no width, and ScreenPointAt divides by it.
  layout.scale = std::min(width / area.Width(), height / area.Height());
  layout.width = area.Width() * layout.scale;
  layout.height = area.Height() * layout.scale;
  layout.offsetX = (width - layout.width) / 2;
  layout.offsetY = (height - layout.height) / 2;
  return layout;
}

// `area` as large as fits with its shape kept, centred, at least a pixel either way.
Layout FittedLayoutFor(const ScreenRect& area, int width, int height) {
  // A window may report a side of zero; raised to 1, it still gives a layout that can be divided
  // by.
  width = std::max(1, width);
  height = std::max(1, height);
  // The limiting side: the window is narrower than the area's shape when width / area width <=
  // height / area height.
  const bool narrow = int64_t{width} * area.Height() <= int64_t{height} * area.Width();
  Layout layout;
  layout.area = area;
  // Held at 1 even when the picture is drawn smaller than the area, so only the width and height
  // tell the true size here.
  layout.scale = std::max(1, std::min(width / area.Width(), height / area.Height()));
  // The limiting side fills the window and the other follows from the area's shape, multiplied
  // first in 64 bits so that neither precision nor range is lost.
  layout.width = narrow ? width : std::max<int>(1, int64_t{height} * area.Width() / area.Height());
  layout.height = narrow ? std::max<int>(1, int64_t{width} * area.Height() / area.Width()) : height;
  layout.offsetX = (width - layout.width) / 2;
  layout.offsetY = (height - layout.height) / 2;
  return layout;
}

}  // namespace

Layout LayoutFor(int width, int height) {
  const ScreenRect screen{};
  if (width < screen.Width() || height < screen.Height()) {
    return FittedLayoutFor(screen, width, height);
  }
  return WholeLayoutFor(screen, width, height);
}

Layout PageLayoutFor(int width, int height, PageView view, PageFit fit) {
  width = std::max(1, width);
  height = std::max(1, height);
  const ScreenRect area = view == PageView::kBoard ? kBoardWindow : ScreenRect{};
  const int whole = std::min(width / area.Width(), height / area.Height());
  // The share of the page a whole scale covers, along the side that limits it.
  const bool narrow = int64_t{width} * area.Height() <= int64_t{height} * area.Width();
  const int64_t side = narrow ? width : height;
  const int64_t areaSide = narrow ? area.Width() : area.Height();
  // The share is compared by cross-multiplying, which avoids rounding. A scale of 0 must be ruled
  // out first, since even a crisp page has to shrink then.
  if (whole >= 1 &&
      (fit == PageFit::kCrisp || int64_t{10} * whole * areaSide >= kWholeShareTenths * side)) {
    return WholeLayoutFor(area, width, height);
  }
  return FittedLayoutFor(area, width, height);
}

bool TilesTooSmall(int width, int height, PageFit fit, int fingerPixels) {
  constexpr int kTile = 16;
  const Layout whole = PageLayoutFor(width, height, PageView::kScreen, fit);
  // A tile's drawn width against the finger's, multiplied out: with the screen at half size a tile
  // is 8 pixels, too small for a finger of 9 but not of 8.
  return int64_t{kTile} * whole.width < int64_t{fingerPixels} * whole.area.Width();
}

// SDL counts a window surface's bytes, four to a pixel, in a signed 32-bit int.
static_assert(int64_t{4} * kMaxWindowSide * kMaxWindowSide <= INT32_MAX);

WindowSize WithinWindowLimit(WindowSize size) {
  return {std::min(size.width, kMaxWindowSide), std::min(size.height, kMaxWindowSide)};
}

int StartScale(int width, int height) {
  // Nine tenths in whole pixels: the scale s fits while 10 * s * side <= 9 * available.
  const int64_t fitsX = int64_t{9} * std::max(0, width) / (int64_t{10} * machine::kScreenWidth);
  const int64_t fitsY = int64_t{9} * std::max(0, height) / (int64_t{10} * machine::kScreenHeight);
  const int64_t largest =
      std::min(kMaxWindowSide / machine::kScreenWidth, kMaxWindowSide / machine::kScreenHeight);
  // At least 1, even on a display too small for that, and never so large that a side passes
  // kMaxWindowSide.
  return static_cast<int>(std::max<int64_t>(1, std::min({fitsX, fitsY, largest})));
}

OutputStart StartOnOutput(int width, int height, int outputScale) {
  const int units = std::max(1, outputScale);
  const int fits = StartScale(width, height);
  // Rounded down to a multiple of the units, so that the division below is exact: 5 fitting with 2
  // units gives 4. When fewer fit than there are units, the scale stays and the sides round up
  // instead.
  const int scale = fits >= units ? fits / units * units : fits;
  auto inUnits = [&](int side) { return (side * scale + units - 1) / units; };
  return {units, {inUnits(machine::kScreenWidth), inUnits(machine::kScreenHeight)}};
}

ScreenPoint ScreenPointAt(const Layout& layout, int windowX, int windowY) {
  const ScreenRect& area = layout.area;
  // Rounding down keeps points left of or above the picture outside it: at scale 2, one pixel to
  // the left gives -1, where plain division would give 0, the edge column. Nothing is clamped.
  return {area.x0 + FloorDiv((windowX - layout.offsetX) * area.Width(), layout.width),
          area.y0 + FloorDiv((windowY - layout.offsetY) * area.Height(), layout.height)};
}

ScreenPoint WindowPointAt(const Layout& layout, int x, int y) {
  const ScreenRect& area = layout.area;
  // The middle of the screen pixel as drawn: at scale 3 the area's first column gives offsetX + 1,
  // which ScreenPointAt turns back into that column.
  return {layout.offsetX + (2 * (x - area.x0) + 1) * layout.width / (2 * area.Width()),
          layout.offsetY + (2 * (y - area.y0) + 1) * layout.height / (2 * area.Height())};
}

ScreenRect Difference(const uint8_t* a, const uint8_t* b) {
  // Starts inside out, so the first differing row sets every bound; equal frames return it as it
  // is, covering nothing.
  ScreenRect changed{machine::kScreenWidth, machine::kScreenHeight, 0, 0};
  for (int y = 0; y < machine::kScreenHeight; ++y) {
    const uint8_t* rowA = a + y * machine::kScreenWidth;
    const uint8_t* rowB = b + y * machine::kScreenWidth;
    if (std::memcmp(rowA, rowB, machine::kScreenWidth) == 0) {
      continue;
    }
    int left = 0;
    // Needs no bound, since memcmp has found a difference in this row; the scan from the right
    // stops at the same byte at the latest.
    while (rowA[left] == rowB[left]) {
      ++left;
    }
    int right = machine::kScreenWidth;
    while (rowA[right - 1] == rowB[right - 1]) {
      --right;
    }
    changed.x0 = std::min(changed.x0, left);
    changed.x1 = std::max(changed.x1, right);
    changed.y0 = std::min(changed.y0, y);
    changed.y1 = y + 1;
  }
  return changed;
}

// Looks only inside `changed` and returns the parts from top to bottom. With a gap of 2, differing
// rows 10 and 12 make one part, 10 to 13, while rows 10 and 13 make two.
std::vector<ScreenRect> DifferenceParts(const uint8_t* a, const uint8_t* b, ScreenRect changed,
                                        int gap) {
  std::vector<ScreenRect> parts;
  ScreenRect part{0, 0, 0, 0};
  int quiet = 0;
  for (int y = changed.y0; y < changed.y1; ++y) {
    const uint8_t* rowA = a + y * machine::kScreenWidth;
    const uint8_t* rowB = b + y * machine::kScreenWidth;
    int left = changed.x0;
    // Bounded, unlike the scan in Difference: a row inside the rectangle may not differ at all.
    while (left < changed.x1 && rowA[left] == rowB[left]) {
      ++left;
    }
    if (left == changed.x1) {
      ++quiet;
      continue;
    }
    int right = changed.x1;
    while (rowA[right - 1] == rowB[right - 1]) {
      --right;
    }
    if (!part.Empty() && quiet >= gap) {
      parts.push_back(part);
      part = {left, y, right, y + 1};
    } else if (part.Empty()) {
      part = {left, y, right, y + 1};
    } else {
      // Reaching down to this row also takes in the few equal rows skipped since the last
      // differing one.
      part = {std::min(part.x0, left), part.y0, std::max(part.x1, right), y + 1};
    }
    quiet = 0;
  }
  // The last part has no later row to close it.
  if (!part.Empty()) {
    parts.push_back(part);
  }
  return parts;
}

}  // namespace host
