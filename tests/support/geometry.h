// Where things are on the emulated screen, for the tests that aim the pointer at them: the
// scenario tests and the soak share these boxes, aim points and the pointer grid.
#pragma once

#include <cmath>

namespace geometry {

// A box of pixels, both corners included.
struct Rect {
  int x0;
  int y0;
  int x1;
  int y1;

  constexpr bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The pointer grid: cells of 16 pixels, board cell (1, 1) starting at x 270, y 160. It lies two
// pixels left of the board as it is drawn.
constexpr int kGridX = 270;
constexpr int kGridY = 160;

// The pointer cell of a pixel coordinate, from the grid's definition: cell 1 starts at `origin`.
inline int GridCell(int pixel, int origin) {
  return static_cast<int>(std::floor((pixel - origin) / 16.0)) + 1;
}

constexpr Rect kScreen{0, 0, 639, 399};
// The left and right boxes of the board window's title bar, and the emblem.
constexpr Rect kLeftBox{254, 112, 269, 127};
constexpr Rect kRightBox{334, 112, 349, 127};
constexpr Rect kEmblem{14, 0, 29, 15};
// The board's sixteen cells on the pointer grid, and the zone whose press starts the clock.
constexpr Rect kBoard{270, 160, 333, 223};
constexpr Rect kClockZone{238, 128, 365, 255};
// The larger of the two menu boxes, and item k of an open menu.
constexpr Rect kMenuBox{16, 18, 80, 128};
constexpr Rect Item(int k) {
  return {14, 16 * k + 16, 77, 16 * k + 31};
}
// Board cell (col, row) on the pointer grid.
constexpr Rect Cell(int col, int row) {
  return {254 + 16 * col, 144 + 16 * row, 269 + 16 * col, 159 + 16 * row};
}

// Aim points inside those boxes: the middle of board cell (col, row),
constexpr int CellX(int col) {
  return 262 + 16 * col;
}
constexpr int CellY(int row) {
  return 152 + 16 * row;
}
// the title bar's boxes, the emblem,
constexpr int kLeftBoxX = 262;
constexpr int kRightBoxX = 340;
constexpr int kBoxY = 120;
constexpr int kEmblemX = 22;
constexpr int kEmblemY = 8;
// and the middle of item k of an open menu.
constexpr int kItemX = 40;
constexpr int ItemY(int k) {
  return 16 * k + 24;
}

static_assert(Cell(1, 1).x0 == kGridX && Cell(1, 1).y0 == kGridY);
static_assert(kBoard.x0 == Cell(1, 1).x0 && kBoard.y1 == Cell(4, 4).y1);
static_assert(Cell(3, 2).Contains(CellX(3), CellY(2)));
static_assert(kLeftBox.Contains(kLeftBoxX, kBoxY) && kRightBox.Contains(kRightBoxX, kBoxY));
static_assert(kEmblem.Contains(kEmblemX, kEmblemY));
static_assert(Item(1).Contains(kItemX, ItemY(1)) && Item(5).Contains(kItemX, ItemY(5)));

}  // namespace geometry
