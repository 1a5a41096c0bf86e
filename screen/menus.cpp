// The pull-down behaviour both menus share, and what each of their items does.
#include "screen/menus.h"

#include <array>
#include <span>
#include <string_view>

#include "game/board.h"
#include "game/game_state.h"
#include "game/main_program.h"
#include "machine/services.h"
#include "mouse/mouse.h"
#include "screen/screen.h"

namespace {

// The values by which one menu differs from the other; the behaviour is the same.
struct PullDown {
  int16_t boxBottom;                        // the box runs from (16, 18) to (80, boxBottom)
  std::span<const std::string_view> items;  // item k at text row k + 2, column 4
  int16_t hiddenLastRow;                    // the pointer hides over cells -15..-12, -9..this
};

constexpr std::array<std::string_view, 2> kFileItems = {
    "\x83\x5C\x81\x5B\x83\x67",  // "ソート"
    "\x8F\x49\x20\x20\x97\xB9",  // "終  了"
};

constexpr std::array<std::string_view, 5> kSpecialItems = {
    "\x92\xB4\x8D\x82\x91\xAC",  // "超高速"
    "\x8D\x82\x20\x20\x91\xAC",  // "高  速"
    "\x92\x86\x20\x20\x91\xAC",  // "中  速"
    "\x92\xE1\x20\x20\x91\xAC",  // "低  速"
    "\xBF\xB0\xC4\x20\x8F\x49",  // "ｿｰﾄ 終"
};

constexpr PullDown kFileMenu{80, kFileItems, -5};
constexpr PullDown kSpecialMenu{128, kSpecialItems, -2};

// Every item is six display columns wide.
constexpr std::string_view kBlankItem = "      ";

int16_t ItemCount(const PullDown& menu) {
  return static_cast<int16_t>(menu.items.size());
}

// The item under the pointer cell, 1 to N, or 0.
int16_t ItemAt(const PullDown& menu) {
  const int16_t k = static_cast<int16_t>(game.cursorRow + 8);
  const bool inColumns = game.cursorCol >= -15 && game.cursorCol <= -12;
  return inColumns && k >= 1 && k <= ItemCount(menu) ? k : 0;
}

bool InHiddenCells(const PullDown& menu) {
  return game.cursorCol >= -15 && game.cursorCol <= -12 && game.cursorRow >= -9 &&
         game.cursorRow <= menu.hiddenLastRow;
}

void DrawOpen(const PullDown& menu) {
  DrawEmblem(0);
  FillBox(16, 18, 80, menu.boxBottom, 7);
  DrawBox(16, 18, 80, menu.boxBottom, 0);
  SetTextColour(0);
  for (int16_t k = 1; k <= ItemCount(menu); ++k) {
    WriteText(static_cast<int16_t>(k + 2), 4, menu.items[k - 1]);
  }
}

void DrawSelected(const PullDown& menu, int16_t k) {
  SetTextColour(7);
  WriteText(static_cast<int16_t>(k + 2), 4, menu.items[k - 1]);
  SetTextColour(0);
  // Each bar's last row is the next bar's first, so the bars go top to bottom, black for k only.
  for (game.mouseX = 1; game.mouseX <= ItemCount(menu); ++game.mouseX) {
    FillBox(17, static_cast<int16_t>(16 * game.mouseX + 16), 79,
            static_cast<int16_t>(16 * game.mouseX + 32), game.mouseX == k ? 0 : 7);
  }
}

// Opens the menu and follows the pointer until the left button is released; returns the item
// under the pointer at the release, or 0.
int16_t Track(const PullDown& menu) {
  MouseHide();
  DrawOpen(menu);
  int16_t previousCol = game.cursorCol;
  int16_t previousRow = game.cursorRow;
  do {
    PollPointer();
    if (InHiddenCells(menu)) {
      MouseHide();
    } else {
      MouseShow();
    }
    if (game.cursorCol != previousCol || game.cursorRow != previousRow) {
      DrawOpen(menu);
      const int16_t k = ItemAt(menu);
      if (k != 0) {
        DrawSelected(menu, k);
      }
    }
    previousCol = game.cursorCol;
    previousRow = game.cursorRow;
  } while (game.leftButton == -1);
  return ItemAt(menu);
}

// Leaves cursorCol on the text row below the last item, off the emblem, so that the loop that
// opened the menu does not open it again before a new press.
void Close(const PullDown& menu) {
  for (game.cursorCol = 3; game.cursorCol <= ItemCount(menu) + 2; ++game.cursorCol) {
    WriteText(game.cursorCol, 4, kBlankItem);
  }
  FillBox(0, 18, 200, 200, 15);
  DrawMenuBar();
  MouseShow();
}

}  // namespace

void FileMenu() {
  switch (Track(kFileMenu)) {
    case 1:
      game.shuffleRequest = 1;
      break;
    case 2:
      SoundBell();
      ExitSequence();
    default:
      break;
  }
  Close(kFileMenu);
}

void SpecialMenu() {
  constexpr std::array<int16_t, 4> kDelays = {0, 1, 3, 5};
  const int16_t k = Track(kSpecialMenu);
  if (k != 0) {
    SoundBell();
  }
  if (k >= 1 && k <= 4) {
    game.shuffleDelay = kDelays[k - 1];
  } else if (k == 5) {
    game.shuffleRequest = 1;
  }
  Close(kSpecialMenu);
}
