// The window's layout, its pointer mapping and the difference between two frames.
#include "host/layout.h"

#include <algorithm>
#include <cstring>

#include "machine/floor_div.h"

namespace host {

Layout LayoutFor(int width, int height) {
  Layout layout;
  layout.scale =
      std::max(1, std::min(width / machine::kScreenWidth, height / machine::kScreenHeight));
  layout.offsetX = std::max(0, (width - machine::kScreenWidth * layout.scale) / 2);
  layout.offsetY = std::max(0, (height - machine::kScreenHeight * layout.scale) / 2);
  layout.width = machine::kScreenWidth * layout.scale;
  layout.height = machine::kScreenHeight * layout.scale;
  return layout;
}

Layout PageLayoutFor(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  const int whole = std::min(width / machine::kScreenWidth, height / machine::kScreenHeight);
  // The limiting side: the page is narrower than the screen's shape when width / 640 < height /
  // 400.
  const bool narrow =
      int64_t{width} * machine::kScreenHeight <= int64_t{height} * machine::kScreenWidth;
  const int64_t side = narrow ? width : height;
  const int64_t screenSide = narrow ? machine::kScreenWidth : machine::kScreenHeight;
  if (whole >= 1 && int64_t{10} * whole * screenSide >= kWholeShareTenths * side) {
    return LayoutFor(width, height);
  }
  Layout layout;
  layout.scale = std::max(1, whole);
  layout.width =
      narrow ? width : std::max<int>(1, height * machine::kScreenWidth / machine::kScreenHeight);
  layout.height =
      narrow ? std::max<int>(1, width * machine::kScreenHeight / machine::kScreenWidth) : height;
  layout.offsetX = (width - layout.width) / 2;
  layout.offsetY = (height - layout.height) / 2;
  return layout;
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
  return static_cast<int>(std::max<int64_t>(1, std::min({fitsX, fitsY, largest})));
}

ScreenPoint ScreenPointAt(const Layout& layout, int windowX, int windowY) {
  return {FloorDiv((windowX - layout.offsetX) * machine::kScreenWidth, layout.width),
          FloorDiv((windowY - layout.offsetY) * machine::kScreenHeight, layout.height)};
}

ScreenPoint WindowPointAt(const Layout& layout, int x, int y) {
  return {layout.offsetX + (2 * x + 1) * layout.width / (2 * machine::kScreenWidth),
          layout.offsetY + (2 * y + 1) * layout.height / (2 * machine::kScreenHeight)};
}

ScreenRect Difference(const uint8_t* a, const uint8_t* b) {
  ScreenRect changed{machine::kScreenWidth, machine::kScreenHeight, 0, 0};
  for (int y = 0; y < machine::kScreenHeight; ++y) {
    const uint8_t* rowA = a + y * machine::kScreenWidth;
    const uint8_t* rowB = b + y * machine::kScreenWidth;
    if (std::memcmp(rowA, rowB, machine::kScreenWidth) == 0) {
      continue;
    }
    int left = 0;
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

}  // namespace host
