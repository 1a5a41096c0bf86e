// One row of a screen pixel at a time, then copied down for the rest of its square.
#include "host/pixels.h"

#include <algorithm>
#include <cstring>

namespace host {

WindowRect InWindow(ScreenRect rect, int width, int height) {
  const Layout at = LayoutFor(width, height);
  const int screenRight = std::min(at.offsetX + machine::kScreenWidth * at.scale, width);
  const int screenBottom = std::min(at.offsetY + machine::kScreenHeight * at.scale, height);
  const int left = std::min(at.offsetX + rect.x0 * at.scale, screenRight);
  const int top = std::min(at.offsetY + rect.y0 * at.scale, screenBottom);
  return {.x = left,
          .y = top,
          .width = std::min(at.offsetX + rect.x1 * at.scale, screenRight) - left,
          .height = std::min(at.offsetY + rect.y1 * at.scale, screenBottom) - top};
}

void ToPixels(const uint8_t* frame, ScreenRect rect, const PixelPalette& palette, int scale,
              const PixelTarget& into) {
  const int right = std::min((rect.x1 - rect.x0) * scale, into.width);
  const int bottom = std::min((rect.y1 - rect.y0) * scale, into.height);
  auto rowAt = [&](int y) { return reinterpret_cast<uint32_t*>(into.pixels + y * into.pitch); };
  for (int sy = rect.y0, y = 0; y < bottom; ++sy) {
    uint32_t* row = rowAt(y);
    const uint8_t* in = frame + sy * machine::kScreenWidth + rect.x0;
    if (scale == 1) {
      // One for one, as the page draws, without the inner loop's cost at every pixel: the first
      // frame is a whole screen of them, converted before the page's code is optimised.
      for (int x = 0; x < right; ++x) {
        row[x] = palette[in[x]];
      }
    } else {
      for (int x = 0; x < right; ++in) {
        const int end = std::min(x + scale, right);
        std::fill(row + x, row + end, palette[*in]);
        x = end;
      }
    }
    const int rowEnd = std::min(y + scale, bottom);
    for (int copy = y + 1; copy < rowEnd; ++copy) {
      std::memcpy(rowAt(copy), row, static_cast<size_t>(right) * 4);
    }
    y = rowEnd;
  }
}

}  // namespace host
