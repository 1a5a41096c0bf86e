// The desktop: menu bar and emblem, the board window, its cells and the clock line.
#pragma once

#include <cstdint>

// The whole screen, once at start-up, with the pointer hidden. Leaves cursorCol and cursorRow
// at 5, its loop counters.
void DrawScreen();
// The bar with its titles and the emblem in normal form; also when a menu closes.
void DrawMenuBar();
// The emblem with its transparent pixels in `colour`: 7 on the bar, 0 while a menu is open.
void DrawEmblem(int16_t colour);
// The emblem's colours from the built-in values, after the tile labels. Leaves cursorCol and
// cursorRow at 17.
void LoadEmblem();
// One board cell's label at its place, in the text colour in force.
void PrintCell(int16_t col, int16_t row);
