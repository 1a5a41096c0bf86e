// The shared state of the game: one record that every game and screen operation reads and writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct GameState {
  int16_t cursorCol = 0;  // pointer cell of the latest left-button position
  int16_t cursorRow = 0;
  int16_t blankCol = 0;  // the empty cell
  int16_t blankRow = 0;
  int16_t shuffleDelay = 0;  // thousands of pause counts after each step of the shuffle
  int16_t mouseX = 0;        // pointer, as the driver last reported it
  int16_t mouseY = 0;
  int16_t leftButton = 0;  // -1 down, 0 up
  int16_t rightButton = 0;
  // Board labels, element (col, row) at col + 5 * row; column 0 and row 0 stay empty.
  std::array<std::string, 25> tileLabel{};
  double clockStart = 0;    // time of day when the clock was started
  double clockElapsed = 0;  // seconds last shown
  int16_t gameActive = 0;   // 1 while a shuffled game is in progress
  int16_t clockRunning = 0;
  int16_t shuffleRequest = 0;  // a menu's request to start or stop the shuffle
  // Emblem colours, element (x, y) at x + 17 * y; x 0 and y 0 stay 0.
  std::array<int16_t, 17 * 17> emblemPixel{};
};

// The one instance, for the whole run.
extern GameState game;

inline std::string& TileLabel(int col, int row) {
  return game.tileLabel[col + 5 * row];
}
inline int16_t& EmblemPixel(int x, int y) {
  return game.emblemPixel[x + 17 * y];
}
