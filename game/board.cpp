// Board labels, the pointer cell on its 16-pixel grid, and tile slides.
#include "game/board.h"

#include <cstdlib>
#include <utility>

#include "game/builtin_data.h"
#include "game/game_state.h"
#include "game/main_program.h"
#include "machine/services.h"
#include "mouse/mouse.h"
#include "screen/screen.h"

void LoadTileLabels() {
  for (game.cursorRow = 1; game.cursorRow <= 4; ++game.cursorRow) {
    for (game.cursorCol = 1; game.cursorCol <= 4; ++game.cursorCol) {
      TileLabel(game.cursorCol, game.cursorRow) = ReadDataText();
    }
  }
}

void PollPointer() {
  MouseGetStatus(game.mouseY, game.mouseX, game.leftButton, game.rightButton);
  if (game.rightButton == -1) {
    ExitSequence();
  }
  if (game.leftButton == -1) {
    // Cell (1, 1) starts at x 270, y 160; the places around the board have cells of their own.
    game.cursorCol = static_cast<int16_t>(FloorDiv(game.mouseX - 270, 16) + 1);
    game.cursorRow = static_cast<int16_t>(FloorDiv(game.mouseY - 160, 16) + 1);
  }
}

void SlideTile() {
  const int16_t col = game.cursorCol;
  const int16_t row = game.cursorRow;
  if (col < 1 || col > 4 || row < 1 || row > 4) {
    return;
  }
  const bool besideInRow = std::abs(col - game.blankCol) == 1 && row == game.blankRow;
  const bool besideInColumn = col == game.blankCol && std::abs(row - game.blankRow) == 1;
  if (!besideInRow && !besideInColumn) {
    return;
  }
  std::swap(TileLabel(col, row), TileLabel(game.blankCol, game.blankRow));
  PrintCell(col, row);
  PrintCell(game.blankCol, game.blankRow);
  game.blankCol = col;
  game.blankRow = row;
}
