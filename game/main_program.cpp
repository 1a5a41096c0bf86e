// Start-up, the never-waiting main loop and the exit sequence.
#include "game/main_program.h"

#include "game/board.h"
#include "game/builtin_data.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game/shuffle.h"
#include "machine/services.h"
#include "mouse/mouse.h"
#include "screen/menus.h"
#include "screen/screen.h"

GameState game;

namespace {

constexpr std::string_view kEscape = "\x1B";

void StartUp() {
  SeedRandom(SecondsSinceMidnight());
  MouseReset();
  // The mouse operations take variables, never constants.
  int16_t textCursor = 0;
  MouseSetCursorType(textCursor);
  LoadTileLabels();
  LoadEmblem();
  DrawScreen();
  int16_t pointerY = 210;
  int16_t pointerX = 325;
  MouseSetPosition(pointerY, pointerX);
  MouseShow();
  game.cursorCol = 4;
  game.cursorRow = 4;
  game.blankCol = 4;
  game.blankRow = 4;
  game.shuffleDelay = 0;
  game.gameActive = 0;
  game.clockRunning = 0;
}

bool InClockZone() {
  return game.cursorCol >= -1 && game.cursorCol <= 6 && game.cursorRow >= -1 && game.cursorRow <= 6;
}

}  // namespace

void ExitSequence() {
  MouseHide();
  ClearScreen();
  SetTextColour(7);
  EndProgram();
}

void RunProgram() {
  game = GameState{};
  ResetMouseModule();
  RestoreData();
  StartUp();
  // The pointer cell keeps the latest press, so every step below looks at it on every pass; the
  // steps that act on a hot spot move it off again before they return.
  for (;;) {
    PollPointer();
    if (game.cursorRow == -2 && game.cursorCol == 0) {
      RunShuffle();
    }
    if (game.cursorRow == -9 && game.cursorCol == -15) {
      FileMenu();
    }
    if (game.shuffleRequest == 1) {
      game.shuffleRequest = 0;
      RunShuffle();
    }
    SlideTile();
    if (game.gameActive == 1 && game.clockRunning == 0 && game.leftButton == -1 && InClockZone()) {
      game.clockRunning = 1;
      game.clockStart = SecondsSinceMidnight();
      SoundBell();
    }
    if (game.gameActive == 1) {
      CheckSolved();
      UpdateClock();
    }
    if (PollKey() == kEscape) {
      ExitSequence();
    }
  }
}
