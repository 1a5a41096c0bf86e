// The board: its labels, the pointer cell and the slide of one tile into the empty cell.
#pragma once

#include <cstdint>

// The sixteen labels in solved order, from the built-in values. Leaves cursorCol and cursorRow
// at 5, its loop counters.
void LoadTileLabels();
// One poll of the mouse, from every loop of the program: stores position and buttons, ends the
// program on the right button, and with the left button down moves the pointer cell.
void PollPointer();
// Slides the tile at the pointer cell into the empty cell when the two are neighbours.
void SlideTile();
