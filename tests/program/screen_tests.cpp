// The start screen against its geometry, the emblem's two forms and the drawing's loop counters.
#include <gtest/gtest.h>

#include "game/board.h"
#include "game/builtin_data.h"
#include "machine/compose.h"
#include "screen/screen.h"
#include "tests/support/scenario.h"

namespace {

using scenario::Mouse;
using scenario::Session;
using scenario::Snapshot;

// The start screen as the first poll of the main loop finds it.
const Snapshot& StartScreen() {
  // The program runs once, on the first call, and the tests that call this share the same
  // snapshot. They get it as a const reference, so one test cannot change what another reads.
  static Session run = [] {
    Session r;
    r.SnapAt({1});
    // The run needs a way to end, so the scripted pointer moves once and then quits. The snapshot
    // asked for at poll 1 is all that is kept of it here.
    r.Play(Mouse().Move(325, 210).Quit());
    return r;
  }();
  return run.At(1);
}

// A point of the graphics layer, counted from 0, and the colour number expected there. The text in
// `what` serves only the failure message.
struct Probe {
  const char* what;
  int x;
  int y;
  int colour;
};

// Many probes come in pairs on either side of an edge, so a shift by one pixel fails. The window
// spans x 244 to 361 and y 110 to 260: its corners must be 7, while x 243 and 362 and y 109 and
// 261 must still be the desktop's 15.
const Probe kProbes[] = {
    {"desktop, bottom left", 0, 399, 15},
    {"desktop, bottom right", 639, 399, 15},
    {"desktop, left of the window", 243, 200, 15},
    {"desktop, right of the window", 362, 200, 15},
    {"desktop, above the window", 300, 109, 15},
    {"desktop, below the window", 300, 261, 15},
    {"desktop, under the bar", 320, 18, 15},
    {"bar", 320, 8, 7},
    {"bar, right end", 639, 0, 7},
    {"bar edge, left", 0, 17, 0},
    {"bar edge, middle", 320, 17, 0},
    {"bar edge, right", 639, 17, 0},
    {"corner (0,0)", 0, 0, 0},
    {"corner (1,0)", 1, 0, 0},
    {"corner (0,1)", 0, 1, 0},
    {"inside the corner", 1, 1, 7},
    {"beside the corner", 2, 0, 7},
    {"window, top left", 244, 110, 7},
    {"window, bottom right", 361, 260, 7},
    {"title bar outline, top left", 245, 111, 0},
    {"title bar outline, bottom right", 360, 129, 0},
    {"title bar outline, left side", 245, 112, 0},
    {"title bar outline, bottom", 300, 129, 0},
    {"below the last stripe", 270, 127, 7},
    {"between title bar and content", 300, 130, 7},
    {"first stripe", 265, 114, 0},
    {"between stripes", 265, 115, 7},
    {"last stripe", 340, 126, 0},
    {"stripe right of the patch", 330, 114, 0},
    {"stripe left of the patch", 275, 124, 0},
    {"patch over a stripe, left", 276, 114, 7},
    {"patch over a stripe, right", 329, 126, 7},
    {"left box, outer edge", 249, 120, 7},
    {"left box, top row", 255, 114, 15},
    {"left box, inner top", 255, 115, 7},
    {"left box, face", 255, 120, 15},
    {"left box, inner left", 251, 120, 7},
    {"left box, inner right edge", 260, 120, 0},
    {"left box, inner bottom edge", 255, 125, 0},
    {"left box, right border", 262, 120, 7},
    {"right box, outer edge", 343, 120, 7},
    {"right box, inner right edge", 354, 120, 0},
    {"right box, inner bottom edge", 348, 125, 0},
    {"right box, mark start", 346, 120, 0},
    {"right box, mark corner", 350, 120, 0},
    {"right box, mark top", 350, 116, 0},
    {"right box, beside the mark", 351, 118, 15},
    {"right box, inside the mark", 348, 118, 15},
    {"ring", 302, 114, 0},
    {"ring", 303, 113, 0},
    {"ring", 303, 116, 0},
    {"ring", 305, 114, 0},
    {"ring", 302, 115, 0},
    {"ring", 304, 113, 0},
    {"ring", 304, 116, 0},
    {"ring", 305, 115, 0},
    {"inside the ring", 303, 114, 7},
    {"stroke", 309, 114, 0},
    {"stroke", 310, 115, 0},
    {"stroke", 311, 114, 0},
    {"stroke", 312, 115, 0},
    {"beside the strokes", 310, 114, 7},
    {"content outline, top left", 245, 131, 0},
    {"content outline, bottom right", 360, 259, 0},
    {"content area", 250, 140, 7},
    {"inner frame", 262, 150, 0},
    {"inner frame", 342, 230, 0},
    {"middle frame", 261, 149, 0},
    {"middle frame", 343, 231, 0},
    {"outer frame", 259, 147, 0},
    {"outer frame", 345, 233, 0},
    {"between middle and outer frame", 260, 148, 7},
    {"inside the inner frame", 263, 151, 7},
    {"board", 300, 190, 7},
};

// A failed EXPECT lets the loop go on, so one run lists all the wrong probes, which shows whether
// a whole shape moved or a single pixel.
TEST(StartScreen, EveryProbeHasItsColour) {
  const Snapshot& s = StartScreen();
  for (const Probe& p : kProbes) {
    EXPECT_EQ(s.Pixel(p.x, p.y), p.colour) << p.what << " at (" << p.x << ", " << p.y << ")";
  }
}

// Whole rows that a shifted or missing primitive would change somewhere along them.
TEST(StartScreen, RowsHoldTheirShapes) {
  const Snapshot& s = StartScreen();
  // Counts the pixels of one colour in row y from x1 to x2, both ends included; without a range it
  // takes the full 640. Each comparison adds 0 or 1.
  auto count = [&](int y, int colour, int x1 = 0, int x2 = 639) {
    int n = 0;
    for (int x = x1; x <= x2; ++x) {
      n += s.Pixel(x, y) == colour;
    }
    return n;
  };
  EXPECT_EQ(count(17, 0), 640);
  // Row 300 lies below the window's last row, 260, so nothing but desktop may cross it.
  EXPECT_EQ(count(300, 15), 640);
  // Row 114: the stripe from 245 to 360 broken by the two boxes (249-262, 343-356) and the patch
  // (276-329); the ring and strokes add (302, 305, 309, 311).
  EXPECT_EQ(count(114, 0, 245, 360), 116 - 14 - 14 - 54 + 4);
  // Row 121, between two stripes: black only on the outline and the boxes' right inner edges.
  EXPECT_EQ(count(121, 0, 244, 361), 4);
  // Row 200: content outline and three frames on each side.
  EXPECT_EQ(count(200, 0, 244, 361), 8);
  // The window is 361 - 244 + 1 = 118 pixels wide. With 8 of them black, the other 110 must be 7,
  // which leaves no room for a third colour in this row.
  EXPECT_EQ(count(200, 7, 244, 361), 118 - 8);
}

// Read takes a row, a first column and a number of cells, with rows and columns counted from 1.
// The Japanese texts are Shift JIS, two bytes and so two cells per character: the four characters
// read at column 7 fill columns 7 to 14. The 54 blanks from column 27 reach the last column, 80.
TEST(StartScreen, TextsStandInTheirCells) {
  const Snapshot& s = StartScreen();
  EXPECT_EQ(s.text.Read(1, 1, 6), "\x81\x40\x81\x40\x81\x40");
  EXPECT_EQ(s.text.Read(1, 7, 8), "\x83\x74\x83\x40\x83\x43\x83\x8B");  // ファイル
  EXPECT_EQ(s.text.Read(1, 15, 2), "\x81\x40");
  EXPECT_EQ(s.text.Read(1, 17, 4), "\x95\xD2\x8F\x57");  // 編集
  EXPECT_EQ(s.text.Read(1, 23, 4), "\x93\xC1\x95\xCA");  // 特別
  EXPECT_EQ(s.text.Read(1, 27, 54), std::string(54, ' '));
  EXPECT_EQ(s.text.Read(8, 36, 5), "SLIDE");
  EXPECT_EQ(s.ClockLine(), "Time : 00:00");
  EXPECT_EQ(s.text.At(16, 33).colour, 0);
  EXPECT_EQ(s.text.At(1, 7).colour, 0);
}

TEST(StartScreen, BoardInSolvedOrder) {
  const Snapshot& s = StartScreen();
  for (int n = 1; n <= 15; ++n) {
    // Tiles fill the board row by row. Tile 7 gives column 6 % 4 + 1 = 3 and row 6 / 4 + 1 = 2.
    const int col = (n - 1) % 4 + 1;
    const int row = (n - 1) / 4 + 1;
    // The circled numbers are consecutive Shift JIS codes, so the second byte runs from 0x40 for
    // tile 1 to 0x4E for tile 15. The cast is needed because braces do not allow narrowing from
    // int to char.
    const std::string circled{'\x87', static_cast<char>(0x40 + n - 1)};
    EXPECT_EQ(s.Cell(col, row), circled) << "tile " << n;
    // Board cell (col, row) starts at text row row + 10, column 2 * col + 33, so cell (1, 1) is at
    // row 11, column 35. Its first half must be marked as the lead of a two-cell character.
    EXPECT_EQ(s.text.At(row + 10, 2 * col + 33).kind, machine::CellKind::kLead);
  }
  EXPECT_EQ(s.Cell(4, 4), "\x81\x40");
  EXPECT_EQ(s.state.blankCol, 4);
  EXPECT_EQ(s.state.blankRow, 4);
  EXPECT_EQ(s.state.gameActive, 0);
}

// The text covers the window colour only where its glyphs have pixels.
TEST(StartScreen, FrameShowsGlyphsOverTheWindow) {
  const Snapshot& s = StartScreen();
  // One byte per pixel, row after row, so pixel (x, y) is at y * kScreenWidth + x.
  std::vector<uint8_t> frame(machine::kScreenWidth * machine::kScreenHeight);
  machine::ComposeFrame(s.graphics, s.text, frame.data());
  auto inked = [&](int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        n += frame[y * machine::kScreenWidth + x] == machine::kTextPaletteBase;
      }
    }
    return n;
  };
  for (int row = 1; row <= 4; ++row) {
    for (int col = 1; col <= 4; ++col) {
      // The cell's top left pixel. Cell (1, 1) gives (272, 160), which is text column 35 and row
      // 11 with cells 8 pixels wide and 16 high. A two-cell label therefore covers 16 by 16
      // pixels.
      const int x = 16 * col + 256;
      const int y = 16 * row + 144;
      if (col == 4 && row == 4) {
        EXPECT_EQ(inked(x, y, x + 15, y + 15), 0) << "the empty cell";
      } else {
        // A lower bound instead of an exact count, so the check does not depend on the precise
        // shape of the glyphs. The empty cell above must have no ink at all.
        EXPECT_GT(inked(x, y, x + 15, y + 15), 20) << "cell " << col << ", " << row;
      }
    }
  }
  // Columns 36 to 40 of text row 8 in pixels; the clock line below is columns 33 to 44 of row 16.
  EXPECT_GT(inked(280, 112, 319, 127), 40) << "SLIDE";
  EXPECT_GT(inked(256, 240, 351, 255), 40) << "clock line";
}

// The drawing operations on a bare machine, without the rest of the program.
class Drawing : public scenario::BareMachine {};

// The cursor fields double as loop counters, and their final values are part of the behaviour: 5
// is one past a loop over four cells, 17 one past a loop over sixteen pixels. The checks stand
// between the calls because each call overwrites what the previous one left.
TEST_F(Drawing, LoopCountersAreLeftAsTheLaterStepsExpect) {
  LoadTileLabels();
  EXPECT_EQ(game.cursorCol, 5);
  EXPECT_EQ(game.cursorRow, 5);
  LoadEmblem();
  EXPECT_EQ(game.cursorCol, 17);
  EXPECT_EQ(game.cursorRow, 17);
  DrawScreen();
  EXPECT_EQ(game.cursorCol, 5);
  EXPECT_EQ(game.cursorRow, 5);
}

TEST_F(Drawing, EmblemHighlightChangesExactlyTheTransparentPixels) {
  LoadTileLabels();
  LoadEmblem();
  DrawScreen();
  // A copy, taken before the highlight is drawn, to compare against afterwards.
  machine::Graphics normal = machine.graphics;
  DrawEmblem(0);
  int blackened = 0;
  int coloured = 0;
  for (int y = 1; y <= 16; ++y) {
    for (int x = 17; x <= 32; ++x) {
      // Where the emblem is transparent the bar's 7 shows through. Those pixels should turn black,
      // and the others must keep their colour.
      if (normal.At(x, y) == 7) {
        blackened += machine.graphics.At(x, y) == 0;
      } else {
        ++coloured;
        EXPECT_EQ(machine.graphics.At(x, y), normal.At(x, y)) << x << ", " << y;
      }
    }
  }
  // The square holds 16 * 16 = 256 pixels. With 100 coloured, 156 are transparent, so this count
  // proves that all of them turned black.
  EXPECT_EQ(blackened, 156);
  EXPECT_EQ(coloured, 100);
  // Drawing with 7 must undo the highlight. The whole screen is compared, so a stray pixel that
  // either call left outside the square fails too. ASSERT stops at the first difference instead of
  // reporting thousands.
  DrawEmblem(7);
  for (int y = 0; y < machine::kScreenHeight; ++y) {
    for (int x = 0; x < machine::kScreenWidth; ++x) {
      ASSERT_EQ(machine.graphics.At(x, y), normal.At(x, y)) << x << ", " << y;
    }
  }
}

TEST_F(Drawing, EmblemStandsWhereItsTableSaysAndNothingOutsideChanges) {
  LoadTileLabels();
  LoadEmblem();
  DrawScreen();
  // Row 2 has its one red pixel at picture x 10; row 15 ends in blue at x 10 and 11.
  EXPECT_EQ(machine.graphics.At(26, 2), 2);
  // The emblem's picture x counts from 1 and is offset by 16 on the screen, so picture x 10 is
  // screen x 26; its left neighbour must still be bar.
  EXPECT_EQ(machine.graphics.At(25, 2), 7);
  EXPECT_EQ(machine.graphics.At(19, 7), 6);
  EXPECT_EQ(machine.graphics.At(28, 11), 4);
  EXPECT_EQ(machine.graphics.At(26, 15), 1);
  EXPECT_EQ(machine.graphics.At(27, 15), 1);
  // x 16 and 33 are the first columns outside the emblem, which covers 17 to 32.
  EXPECT_EQ(machine.graphics.At(16, 8), 7);
  EXPECT_EQ(machine.graphics.At(33, 8), 7);
}

TEST_F(Drawing, EmptyLabelClearsItsCell) {
  LoadTileLabels();
  LoadEmblem();
  DrawScreen();
  // Changing the label alone draws nothing; PrintCell brings it to the screen.
  TileLabel(2, 3) = "\x81\x40";
  PrintCell(2, 3);
  // Cell (2, 3) starts at row 13, column 2 * 2 + 33 = 37. Asking at either half must give the
  // whole character, so no half of the old label may remain.
  EXPECT_EQ(machine.text.CharacterAt(13, 37), "\x81\x40");
  EXPECT_EQ(machine.text.CharacterAt(13, 38), "\x81\x40");
  EXPECT_EQ(machine.graphics.At(16 * 2 + 256 + 5, 16 * 3 + 144 + 5), 7);
}

}  // namespace
