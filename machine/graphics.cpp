// Graphics memory and its drawing primitives, clipped silently at the screen's edges.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "machine/graphics.h"

namespace machine {

namespace {

bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// The first pixel from `from` up to `to` that is not `colour`, or `to`. Whole rows go by eight
// pixels a step: the page's first frame fills the whole screen, before its code has been
// optimised.
const uint8_t* FirstNot(const uint8_t* from, const uint8_t* to, uint8_t colour) {
  const uint64_t eight = 0x0101010101010101U * colour;
  for (uint64_t word = 0; to - from >= 8; from += 8) {
    std::memcpy(&word, from, sizeof word);
    if (word != eight) {
      break;
    }
  }
  while (from != to && *from == colour) {
    ++from;
  }
  return from;
}

// The first pixel from `from` up to `to` that is `colour`, or `to`.
const uint8_t* First(const uint8_t* from, const uint8_t* to, uint8_t colour) {
  const void* found = std::memchr(from, colour, static_cast<size_t>(to - from));
  return found != nullptr ? static_cast<const uint8_t*>(found) : to;
}

}  // namespace

void Graphics::Put(int x, int y, uint8_t colour) {
  uint8_t& p = pixels_[y * kScreenWidth + x];
  if (p != colour) {
    p = colour;
    ++version_;
  }
}

void Graphics::Span(int x1, int x2, int y, uint8_t colour) {
  if (y < 0 || y >= kScreenHeight) {
    return;
  }
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  if (x1 > x2) {
    return;
  }
  uint8_t* const row = pixels_.data() + y * kScreenWidth;
  if (FirstNot(row + x1, row + x2 + 1, colour) != row + x2 + 1) {
    std::fill(row + x1, row + x2 + 1, colour);
    ++version_;
  }
}

void Graphics::Clear(uint8_t colour) {
  FillBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, colour);
}

void Graphics::SetPixel(int x, int y, uint8_t colour) {
  if (OnScreen(x, y)) {
    Put(x, y, colour);
  }
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2, uint8_t colour) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  int x = x1;
  int y = y1;
  for (;;) {
    SetPixel(x, y, colour);
    if (x == x2 && y == y2) {
      return;
    }
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void Graphics::DrawBox(int x1, int y1, int x2, int y2, uint8_t colour) {
  if (x1 > x2) {
    std::swap(x1, x2);
  }
  if (y1 > y2) {
    std::swap(y1, y2);
  }
  Span(x1, x2, y1, colour);
  Span(x1, x2, y2, colour);
  for (int y = y1 + 1; y < y2; ++y) {
    SetPixel(x1, y, colour);
    SetPixel(x2, y, colour);
  }
}

void Graphics::FillBox(int x1, int y1, int x2, int y2, uint8_t colour) {
  if (x1 > x2) {
    std::swap(x1, x2);
  }
  if (y1 > y2) {
    std::swap(y1, y2);
  }
  for (int y = std::max(y1, 0); y <= std::min(y2, kScreenHeight - 1); ++y) {
    Span(x1, x2, y, colour);
  }
}

void Graphics::FloodFill(int x, int y, uint8_t colour) {
  if (!OnScreen(x, y) || At(x, y) == colour) {
    return;
  }
  // Span fill: each entry is a pixel from which to fill a run of its row. Filled pixels take the
  // border colour, so no pixel is filled twice and the stack stays bounded by the screen.
  std::vector<std::pair<int, int>> seeds{{x, y}};
  while (!seeds.empty()) {
    auto [sx, sy] = seeds.back();
    seeds.pop_back();
    if (At(sx, sy) == colour) {
      continue;
    }
    int left = sx;
    while (left > 0 && At(left - 1, sy) != colour) {
      --left;
    }
    const uint8_t* const row = pixels_.data() + sy * kScreenWidth;
    const int right = static_cast<int>(First(row + sx, row + kScreenWidth, colour) - row) - 1;
    Span(left, right, sy, colour);
    // A seed at the start of each run of the rows above and below that is not yet filled.
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kScreenHeight) {
        continue;
      }
      const uint8_t* const next = pixels_.data() + ny * kScreenWidth;
      const uint8_t* const end = next + right + 1;
      for (const uint8_t* open = FirstNot(next + left, end, colour); open != end;
           open = FirstNot(First(open, end, colour), end, colour)) {
        seeds.emplace_back(static_cast<int>(open - next), ny);
      }
    }
  }
}

}  // namespace machine
