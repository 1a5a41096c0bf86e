// The shuffle's walk, one legal slide after another, never undoing the move before.
#include "game/shuffle.h"

#include <cmath>

#include "game/board.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "machine/services.h"
#include "screen/menus.h"

namespace {

// The way the empty cell travels: 0 right, 1 down, 2 left, 3 up.
bool Allowed(int16_t direction) {
  switch (direction) {
    case 0:
      return game.blankCol < 4;
    case 1:
      return game.blankRow < 4;
    case 2:
      return game.blankCol > 1;
    default:
      return game.blankRow > 1;
  }
}

void AimAt(int16_t direction) {
  game.cursorCol = game.blankCol;
  game.cursorRow = game.blankRow;
  switch (direction) {
    case 0:
      ++game.cursorCol;
      break;
    case 1:
      ++game.cursorRow;
      break;
    case 2:
      --game.cursorCol;
      break;
    default:
      --game.cursorRow;
      break;
  }
}

}  // namespace

void RunShuffle() {
  game.gameActive = 1;
  game.clockRunning = 0;
  game.shuffleRequest = 0;
  game.shuffleDelay = 0;
  SoundBell();
  WriteText(16, 33, kClockLine);
  // As if the walk had just moved right: its first move is never to the left.
  int16_t lastDirection = 0;
  for (;;) {
    if (!PollKey().empty()) {
      return;
    }
    int16_t direction = 0;
    do {
      direction = static_cast<int16_t>(std::floor(Random() * 4));
    } while ((direction + lastDirection) % 2 == 0 && direction != lastDirection);
    if (Allowed(direction)) {
      AimAt(direction);
      lastDirection = direction;
    }
    // After a refused draw this slides the cell recorded last: a tile the player holds the button
    // on moves then.
    SlideTile();
    PauseCounts(1000 * game.shuffleDelay + 1);
    PollPointer();
    if (game.cursorCol == 5 && game.cursorRow == -2) {
      SoundBell();
      return;
    }
    if (game.cursorCol == -15 && game.cursorRow == -9) {
      SpecialMenu();
    }
    if (game.shuffleRequest == 1) {
      game.shuffleRequest = 0;
      return;
    }
  }
}
