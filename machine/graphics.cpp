// Graphics memory and its drawing primitives, clipped silently at the screen's edges.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "machine/graphics.h"

namespace machine {

namespace {

bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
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
  for (int x = x1; x <= x2; ++x) {
    Put(x, y, colour);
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
    int right = sx;
    while (right < kScreenWidth - 1 && At(right + 1, sy) != colour) {
      ++right;
    }
    Span(left, right, sy, colour);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kScreenHeight) {
        continue;
      }
      bool inRun = false;
      for (int nx = left; nx <= right; ++nx) {
        const bool open = At(nx, ny) != colour;
        if (open && !inRun) {
          seeds.emplace_back(nx, ny);
        }
        inRun = open;
      }
    }
  }
}

}  // namespace machine
