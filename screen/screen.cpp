// Drawing the desktop, the board window and the cells, in the order the screen was designed in.
#include "screen/screen.h"

#include <string_view>

#include "game/builtin_data.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "machine/services.h"

namespace {

// "　　　ファイル　編集　特別": three blank cells leave the emblem showing.
constexpr std::string_view kMenuTitles =
    "\x81\x40\x81\x40\x81\x40\x83\x74\x83\x40\x83\x43\x83\x8B\x81\x40\x95\xD2\x8F\x57\x81\x40\x93"
    "\xC1\x95\xCA";
constexpr std::string_view kTitle = "SLIDE";

void DrawTitleBarBoxes() {
  // Left box: a raised button.
  DrawBox(249, 114, 262, 126, 7);
  FillBox(250, 114, 261, 126, 15);
  DrawBox(251, 115, 260, 125, 7);
  DrawLine(251, 125, 260, 125, 0);
  DrawLine(260, 115, 260, 125, 0);
  // Right box: the same button with a corner mark.
  DrawBox(343, 114, 356, 126, 7);
  FillBox(344, 114, 355, 126, 15);
  DrawBox(345, 115, 354, 125, 7);
  DrawLine(345, 125, 354, 125, 0);
  DrawLine(354, 115, 354, 125, 0);
  DrawLine(346, 120, 350, 120, 0);
  DrawLine(350, 116, 350, 120, 0);
}

}  // namespace

void DrawScreen() {
  ClearScreen();
  FloodFill(0, 0, 15);
  DrawMenuBar();
  FillBox(244, 110, 361, 260, 7);
  DrawBox(245, 131, 360, 259, 0);
  DrawBox(262, 150, 342, 230, 0);
  DrawBox(261, 149, 343, 231, 0);
  DrawBox(259, 147, 345, 233, 0);
  for (game.cursorCol = 1; game.cursorCol <= 7; ++game.cursorCol) {
    DrawLine(245, static_cast<int16_t>(112 + 2 * game.cursorCol), 360,
             static_cast<int16_t>(112 + 2 * game.cursorCol), 0);
  }
  DrawBox(245, 111, 360, 129, 0);
  DrawTitleBarBoxes();
  SetTextColour(0);
  WriteText(8, 36, kTitle);
  WriteText(16, 33, kClockLine);
  // The patch under the title, drawn after it: the text lies over the graphics and stays.
  FillBox(276, 114, 329, 126, 7);
  SetPixel(302, 114, 0);
  SetPixel(303, 113, 0);
  SetPixel(303, 116, 0);
  SetPixel(305, 114, 0);
  SetPixel(302, 115, 0);
  SetPixel(304, 113, 0);
  SetPixel(304, 116, 0);
  SetPixel(305, 115, 0);
  // Lines without a colour take the text colour, 0 here.
  DrawLine(311, 114, 312, 115);
  DrawLine(309, 114, 310, 115);
  for (game.cursorRow = 1; game.cursorRow <= 4; ++game.cursorRow) {
    for (game.cursorCol = 1; game.cursorCol <= 4; ++game.cursorCol) {
      PrintCell(game.cursorCol, game.cursorRow);
    }
  }
}

void DrawMenuBar() {
  FillBox(0, 0, 639, 17, 7);
  DrawLine(0, 17, 639, 17, 0);
  DrawLine(0, 1, 1, 0, 0);
  SetPixel(0, 0, 0);
  SetTextColour(0);
  WriteText(1, 1, kMenuTitles);
  DrawEmblem(7);
}

void DrawEmblem(int16_t colour) {
  for (int16_t y = 1; y <= 16; ++y) {
    for (int16_t x = 1; x <= 16; ++x) {
      const int16_t v = EmblemPixel(x, y);
      SetPixel(static_cast<int16_t>(x + 16), y, v == 0 ? colour : v);
    }
  }
}

void LoadEmblem() {
  for (game.cursorRow = 1; game.cursorRow <= 16; ++game.cursorRow) {
    for (game.cursorCol = 1; game.cursorCol <= 16; ++game.cursorCol) {
      EmblemPixel(game.cursorCol, game.cursorRow) = ReadDataNumber();
    }
  }
}

void PrintCell(int16_t col, int16_t row) {
  WriteText(static_cast<int16_t>(row + 10), static_cast<int16_t>(2 * col + 33),
            TileLabel(col, row));
}
