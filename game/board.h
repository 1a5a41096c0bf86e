// The board: its labels, the pointer cell and the slide of one tile into the empty cell.
#pragma once

#include <cstdint>

// Floor division, towards minus infinity: the pointer grid needs it left of and above the board.
constexpr int16_t FloorDiv(int a, int b) {
  const int q = a / b;
  return static_cast<int16_t>((a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q);
}

// The sixteen labels in solved order, from the built-in values. Leaves cursorCol and cursorRow
// at 5, its loop counters.
void LoadTileLabels();
// One poll of the mouse, from every loop of the program: stores position and buttons, ends the
// program on the right button, and with the left button down moves the pointer cell.
void PollPointer();
// Slides the tile at the pointer cell into the empty cell when the two are neighbours.
void SlideTile();
