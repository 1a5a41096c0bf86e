// Playing: the pointer grid, slides, the shuffle, the clock and the end of a game.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/board.h"
#include "game/builtin_data.h"
#include "game/clock.h"
#include "machine/services.h"
#include "mouse/mouse.h"
#include "tests/support/scenario.h"

namespace {

using geometry::CellX;
using geometry::CellY;
using geometry::kBoxY;
using geometry::kLeftBoxX;
using geometry::kRightBoxX;
using scenario::ArmedGame;
using scenario::kBlank;
using scenario::Mouse;
using scenario::Session;
using scenario::Tile;

// The pointer grid on its own: PollPointer on a bare machine with a scripted driver.
class Grid : public scenario::BareMachine {};

TEST_F(Grid, CellsFollowTheFloorOfTheSixteenPixelGrid) {
  struct Case {
    int x;
    int y;
    int col;
    int row;
  };
  // Columns are floor((x - 254) / 16) and rows floor((y - 160) / 16) + 1, so the board's cells 1
  // to 4 cover x 270 to 333 and y 160 to 223. The pairs sit on both sides of a cell edge: x 254
  // gives column 0 and 253 gives floor(-1 / 16) = -1, where a division that truncates would give 0
  // again.
  const Case cases[] = {
      {269, 160, 0, 1},   {270, 160, 1, 1},   {333, 223, 4, 4},   {334, 224, 5, 5},
      {300, 159, 2, 0},   {300, 160, 2, 1},   {300, 223, 2, 4},   {300, 224, 2, 5},
      {254, 112, 0, -2},  {253, 127, -1, -2}, {238, 128, -1, -1}, {365, 255, 6, 6},
      {14, 0, -15, -9},   {29, 15, -15, -9},  {13, 0, -16, -9},   {30, 16, -14, -8},
      {639, 399, 24, 15}, {0, 0, -16, -9},
  };
  for (const Case& c : cases) {
    host.mouse = {{c.x, c.y, 1}};
    PollPointer();
    EXPECT_EQ(game.cursorCol, c.col) << "x " << c.x;
    EXPECT_EQ(game.cursorRow, c.row) << "y " << c.y;
  }
}

TEST_F(Grid, AReleasedButtonKeepsTheCellWhileThePositionFollows) {
  // The first state presses on cell (2, 3); the other two move with the button up. A release
  // therefore leaves the last pressed cell in place, which later tests rely on.
  host.mouse = {{CellX(2), CellY(3), 1}, {100, 300, 0}, {500, 20, 0}};
  for (int i = 0; i < 3; ++i) {
    PollPointer();
  }
  EXPECT_EQ(game.cursorCol, 2);
  EXPECT_EQ(game.cursorRow, 3);
  EXPECT_EQ(game.mouseX, 500);
  EXPECT_EQ(game.mouseY, 20);
  EXPECT_EQ(game.leftButton, 0);
}

TEST(FloorDiv, RoundsTowardsMinusInfinity) {
  EXPECT_EQ(FloorDiv(-1, 16), -1);
  EXPECT_EQ(FloorDiv(-16, 16), -1);
  EXPECT_EQ(FloorDiv(-17, 16), -2);
  EXPECT_EQ(FloorDiv(15, 16), 0);
  // The lowest 16-bit value less the board's left edge is -33038, which no longer fits 16 bits;
  // divided by 16 it is -2064.875, rounded down to -2065.
  EXPECT_EQ(FloorDiv(-32768 - 270, 16), -2065);
}

TEST(Slide, TheTileBesideTheEmptyCellMovesAndBothCellsAreRedrawn) {
  Session run;
  Mouse m;
  // Walk the empty cell from (4, 4) up to (4, 1) and left to (2, 1).
  m.Click(CellX(4), CellY(3)).Click(CellX(4), CellY(2)).Click(CellX(4), CellY(1));
  m.Click(CellX(3), CellY(1)).Click(CellX(2), CellY(1));
  // A snapshot shows the result of the polls before its own, and a click takes two, the press and
  // the release. This poll therefore sees the walk finished and is the one that reads the next
  // press; the slide shows one poll later.
  const int before = m.Length() + 1;
  m.Click(270, 160).Move(400, 300).Quit();
  run.SnapAt({before, before + 1}).Play(m);
  const scenario::Snapshot& s0 = run.At(before);
  EXPECT_EQ(s0.state.blankCol, 2);
  EXPECT_EQ(s0.state.blankRow, 1);
  const scenario::Snapshot& s = run.At(before + 1);
  EXPECT_EQ(s.text.CharacterAt(11, 37), Tile(1));
  EXPECT_EQ(s.text.CharacterAt(11, 35), kBlank);
  EXPECT_EQ(s.state.blankCol, 1);
  EXPECT_EQ(s.state.blankRow, 1);
  EXPECT_EQ(run.Beeps(), 0) << "no game, so no clock and no completion check";
  EXPECT_EQ(run.status, 0);
}

TEST(Slide, OnlyOrthogonalNeighboursOfTheEmptyCellMove) {
  struct Case {
    const char* what;
    int col;
    int row;
    bool moves;
  };
  // Cell (5, 4) touches the empty cell at (4, 4) but lies off the board, so adjacency alone is not
  // enough to allow a move.
  const Case cases[] = {
      {"above", 4, 3, true},
      {"left", 3, 4, true},
      {"diagonal", 3, 3, false},
      {"two away in the row", 2, 4, false},
      {"two away in the column", 4, 2, false},
      {"the empty cell itself", 4, 4, false},
      {"right of the board", 5, 4, false},
  };
  for (const Case& c : cases) {
    Session run;
    run.SnapAt({3}).Play(Mouse().Click(CellX(c.col), CellY(c.row)).Quit());
    const scenario::Snapshot& s = run.At(3);
    const bool moved = s.state.blankCol != 4 || s.state.blankRow != 4;
    EXPECT_EQ(moved, c.moves) << c.what;
    if (c.moves) {
      EXPECT_EQ(s.Cell(c.col, c.row), kBlank) << c.what;
      EXPECT_NE(s.Cell(4, 4), kBlank) << c.what;
    }
  }
}

TEST(Slide, ADragSlidesTileAfterTileAndStopsOverTheNewEmptyCell) {
  Session run;
  Mouse m;
  // The empty cell starts at (4, 4). Tile 12 drops into it, then 11 and 10 each move right into
  // the cell just left, and 14 moves up. Each hold lasts three polls, so in the last two the
  // pointer rests on the new empty cell, and nothing may slide back.
  m.Hold(CellX(4), CellY(3), 3).Hold(CellX(3), CellY(3), 3).Hold(CellX(2), CellY(3), 3);
  m.Hold(CellX(2), CellY(4), 3).Move(CellX(2), CellY(4)).Quit();
  run.SnapAt({14}).Play(m);
  const scenario::Snapshot& s = run.At(14);
  EXPECT_EQ(s.state.blankCol, 2);
  EXPECT_EQ(s.state.blankRow, 4);
  EXPECT_EQ(s.Cell(4, 4), Tile(12));
  EXPECT_EQ(s.Cell(4, 3), Tile(11));
  EXPECT_EQ(s.Cell(3, 3), Tile(10));
  EXPECT_EQ(s.Cell(2, 3), Tile(14));
}

TEST(WaysOut, TheRightButtonEndsTheProgramEvenWithTheLeftDown) {
  Session run;
  // Button value 3 is both buttons down, over a tile that could slide. The right button has to
  // win.
  run.Play(Mouse().Move(300, 300).Add(CellX(4), CellY(3), 3, 1));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.Beeps(), 0);
  EXPECT_EQ(run.machine->text.Read(16, 33, 12), std::string(12, ' ')) << "the screen is cleared";
  EXPECT_EQ(run.machine->graphics.At(300, 300), 0);
  EXPECT_EQ(run.machine->text.Colour(), 7);
  EXPECT_FALSE(run.host.pointerVisible);
  EXPECT_EQ(run.machine->FrameVersion() > 0, true);
}

TEST(WaysOut, EscapeInTheMainLoopEndsTheProgram) {
  Session run;
  run.host.keys.insert({3, "\x1B"});
  run.Play(Mouse().Move(300, 300));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.host.polls, 3);
  EXPECT_FALSE(run.host.pointerVisible);
  EXPECT_EQ(run.Beeps(), 0);
}

TEST(WaysOut, OtherKeysAreDropped) {
  Session run;
  run.host.keys.insert({1, "a"});
  run.host.keys.insert({1, "\r"});
  run.host.keys.insert({5, "\x1B"});
  run.Play(Mouse().Move(300, 300));
  EXPECT_EQ(run.host.polls, 5);
  // The ordinary keys must be read off the queue, not just ignored, or they would still be waiting
  // here.
  EXPECT_EQ(run.machine->keys.Size(), 0U);
}

// Polls of a run at which the empty cell first left (4, 4).
int FirstMovePoll(const Session& run, int upTo) {
  // Needs a snapshot at every poll from 2 to upTo. The search starts at 2, as the first poll's
  // work shows there, which leaves 0 free to mean that the cell never moved.
  for (int poll = 2; poll <= upTo; ++poll) {
    const GameState& g = run.At(poll).state;
    if (g.blankCol != 4 || g.blankRow != 4) {
      return poll;
    }
  }
  return 0;
}

TEST(Shuffle, TheFirstMoveFromTheSolvedBoardIsTheTileAboveSlidingDown) {
  for (int32_t seed : {0, 1, 4242, 86399, 123456, 5000000, 8639999}) {
    Session run;
    // The clock at the start is what varies the shuffle from run to run; 8639999 is the last
    // hundredth of the day.
    run.host.clock = seed;
    for (int poll = 2; poll <= 40; ++poll) {
      run.SnapAt({poll});
    }
    run.Play(Mouse().Click(kLeftBoxX, kBoxY).Move(0, 300, 40).Quit());
    const int poll = FirstMovePoll(run, 40);
    ASSERT_NE(poll, 0) << "seed " << seed;
    const scenario::Snapshot& s = run.At(poll);
    EXPECT_EQ(s.state.blankCol, 4) << "seed " << seed;
    EXPECT_EQ(s.state.blankRow, 3) << "seed " << seed;
    EXPECT_EQ(s.Cell(4, 4), Tile(12)) << "seed " << seed;
    EXPECT_EQ(run.host.beeps.front(), 1) << "the shuffle beeps as it starts";
  }
}

TEST(Shuffle, AKeyWaitingAtTheStartStopsItBeforeItsFirstMove) {
  Session run;
  run.host.keys.insert({0, "x"});
  run.SnapAt({2}).Play(Mouse().Click(kLeftBoxX, kBoxY).Move(0, 300, 3).Quit());
  const scenario::Snapshot& s = run.At(2);
  EXPECT_EQ(s.state.blankCol, 4);
  EXPECT_EQ(s.state.blankRow, 4);
  EXPECT_EQ(s.state.cursorCol, 0) << "the pair stays on the box";
  EXPECT_EQ(s.state.cursorRow, -2);
  EXPECT_EQ(s.ClockLine(), "Time : 00:00");
  // Start beep, then the board in order is recognised at once; the next pass finds the pair still
  // on the box and starts a new shuffle.
  ASSERT_GE(run.host.beeps.size(), 3U);
  EXPECT_EQ(run.host.beeps[0], 1);
  EXPECT_EQ(run.host.beeps[1], 1);
  EXPECT_EQ(run.host.beeps[2], 2);
  EXPECT_EQ(s.state.gameActive, 0);
}

TEST(Shuffle, EscapeStopsOnlyTheShuffleAndASecondEscapeEndsTheProgram) {
  Session run;
  run.host.keys.insert({5, "\x1B"});
  run.host.keys.insert({12, "\x1B"});
  run.SnapAt({8}).Play(Mouse().Click(kLeftBoxX, kBoxY).Move(0, 300));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.host.polls, 12);
  EXPECT_EQ(run.At(8).state.gameActive, 1);
  // The one beep is the shuffle's start. A key stops it silently, unlike the right box.
  EXPECT_EQ(run.Beeps(), 1);
}

TEST(Shuffle, TheRightBoxStopsItWithABeep) {
  Session run;
  run.SnapAt({12, 14}).Play(Mouse()
                                .Click(kLeftBoxX, kBoxY)
                                .Move(0, 300, 8)
                                .Click(kRightBoxX, kBoxY)
                                .Move(0, 300, 4)
                                .Quit());
  // The click on the left box takes polls 1 and 2 and the wait 3 to 10, so the right box is
  // pressed at poll 11 and the stop beeps at that same poll.
  EXPECT_EQ(run.host.beeps, (std::vector<int>{1, 11}));
  EXPECT_EQ(run.At(12).state.tileLabel, run.At(14).state.tileLabel)
      << "the board stands still after the stop";
}

TEST(Shuffle, AHeldTileSlidesAtTheNextRefusedDraw) {
  // With the button held on the empty cell's neighbour, every step that draws no move slides it.
  Session run;
  int slides = 0;
  run.host.onPoll = [&](host::MemoryHost& h) {
    // The first hold is read at poll 3 and shows from poll 4; before that the pair still names the
    // box. The pair on the empty cell means the tile under the pointer has gone.
    if (h.polls > 3 && game.cursorCol == game.blankCol && game.cursorRow == game.blankRow) {
      ++slides;
    }
  };
  Mouse m;
  m.Click(kLeftBoxX, kBoxY);
  for (int i = 0; i < 100; ++i) {
    m.Hold(CellX(2), CellY(2));
  }
  run.Play(m.Quit());
  EXPECT_GT(slides, 0);
}

TEST(Clock, APressInTheZoneStartsItOnceWithABeep) {
  struct Case {
    int x;
    int y;
    bool starts;
  };
  // The zone is x 238 to 365 and y 128 to 255, which is the board with two more cells on each
  // side, or cells -1 to 6 both ways. The last four cases lie one pixel outside each edge.
  const Case cases[] = {
      {238, 128, true}, {365, 255, true},  {238, 255, true},  {365, 128, true},  {300, 140, true},
      {250, 250, true}, {237, 200, false}, {366, 200, false}, {300, 127, false}, {300, 256, false},
  };
  for (const Case& c : cases) {
    Session run;
    Mouse m = ArmedGame(run).Click(c.x, c.y).Click(c.x, c.y).Move(0, 300);
    run.SnapAt({6}).Play(m.Quit());
    EXPECT_EQ(run.At(6).state.clockRunning, c.starts ? 1 : 0) << c.x << ", " << c.y;
    // One beep belongs to the shuffle that armed the game and the other to the clock's start; the
    // second click must add none.
    EXPECT_EQ(run.Beeps(), c.starts ? 2 : 1) << c.x << ", " << c.y;
  }
}

TEST(Clock, ShowsMinutesAndWholeSeconds) {
  struct Case {
    int32_t start;    // hundredths of a second since midnight
    int32_t elapsed;  // hundredths of a second later
    const char* line;
  };
  // Fractions of a second are cut off: 6599 is 65.99 seconds and shows 01:05. Minutes keep two
  // digits, so 600700, which is 100 minutes and 7 seconds, shows 00:07. The last two cases run
  // past midnight, where the clock falls back to 0 and the elapsed time must still come out
  // positive.
  const Case cases[] = {
      {360000, 6500, "Time : 01:05"},  {360000, 600700, "Time : 00:07"},
      {360000, 6599, "Time : 01:05"},  {360000, 99, "Time : 00:00"},
      {360000, 59999, "Time : 09:59"}, {4500050, 12345, "Time : 02:03"},
      {8639500, 800, "Time : 00:08"},  {8639999, 6001, "Time : 01:00"},
  };
  for (const Case& c : cases) {
    Session run;
    run.host.clock = c.start;
    run.host.onPoll = [&](host::MemoryHost& h) {
      if (h.polls == 7) {
        h.clock = (c.start + c.elapsed) % 8640000;
      }
    };
    // The point (300, 140) is in the clock zone but above the board, so the press starts the clock
    // without sliding a tile.
    Mouse m = ArmedGame(run).Click(300, 140).Move(0, 300, 4);
    run.SnapAt({6, 9}).Play(m.Quit());
    EXPECT_EQ(run.At(6).ClockLine(), "Time : 00:00") << c.line;
    EXPECT_EQ(run.At(9).ClockLine(), c.line);
  }
}

TEST(Clock, ASecondPressNeitherRestartsNorBeeps) {
  Session run;
  run.host.clock = 360000;
  run.host.onPoll = [](host::MemoryHost& h) {
    if (h.polls == 7) {
      h.clock = 360000 + 1000;
    }
  };
  Mouse m = ArmedGame(run).Click(300, 140).Move(0, 300, 2).Click(300, 140).Move(0, 300, 2);
  run.SnapAt({12}).Play(m.Quit());
  // The clock jumps ten seconds at poll 7 and the second press comes at poll 8; a restart there
  // would show 00:00.
  EXPECT_EQ(run.At(12).ClockLine(), "Time : 00:10");
  EXPECT_EQ(run.Beeps(), 2);
}

TEST(Completion, SwappedLastTileIsNotSolvedUntilSlidBack) {
  Session run;
  Mouse m = ArmedGame(run);
  // The armed board has tile 15 in the corner and the empty cell at (3, 4), one slide from solved.
  // The first click makes that slide and also starts the clock, as the corner is in its zone, so
  // one poll adds two beeps.
  const int armed = m.Length() + 1;
  // Slide "⑮" back home, then out of order and in again with the game over.
  m.Click(CellX(4), CellY(4)).Click(CellX(4), CellY(4)).Click(CellX(4), CellY(3));
  m.Click(CellX(4), CellY(4)).Move(0, 300, 2);
  run.SnapAt({armed, armed + 1, armed + 9}).Play(m.Quit());
  const scenario::Snapshot& a = run.At(armed);
  EXPECT_EQ(a.Cell(4, 4), Tile(15));
  EXPECT_EQ(a.Cell(3, 4), kBlank);
  EXPECT_EQ(a.state.gameActive, 1);
  EXPECT_EQ(a.beeps, 1) << "only the shuffle's";
  const scenario::Snapshot& b = run.At(armed + 1);
  EXPECT_EQ(b.state.gameActive, 0);
  EXPECT_EQ(b.state.clockRunning, 0);
  EXPECT_EQ(b.beeps, 3) << "the clock's start and the solved board";
  EXPECT_EQ(b.ClockLine(), "Time : 00:00");
  EXPECT_EQ(run.At(armed + 9).ClockLine(), "Time : 00:00");
  EXPECT_EQ(run.Beeps(), 3) << "nothing beeps once the game is over";
}

// The code is the decimal row and cell of the two-byte character, two digits each. For 88 9F, lead
// byte 88 covers rows 15 and 16, and a second byte from 9F up picks the even row and counts cells
// from 1, giving 1601. A single byte gives its plain value.
TEST(Completion, RowCellCodesOfTheLabels) {
  EXPECT_EQ(RowCellCode(Tile(1)), "1301");
  EXPECT_EQ(RowCellCode(Tile(2)), "1302");
  EXPECT_EQ(RowCellCode(Tile(15)), "1315");
  EXPECT_EQ(RowCellCode(kBlank), "0101");
  EXPECT_EQ(RowCellCode("A"), "65");
  EXPECT_EQ(RowCellCode("\x88\x9F"), "1601");  // the first kanji of level 1
  EXPECT_EQ(RowCellCode("\xEA\xA4"), "8406");  // the last of level 2
}

TEST(Clock, ANewShuffleRestartsARunningGame) {
  Session run;
  run.host.clock = 360000;
  run.host.keys.insert({8, "y"});
  run.host.onPoll = [](host::MemoryHost& h) {
    if (h.polls == 6) {
      h.clock = 360000 + 1000;
    }
  };
  // The clock runs from poll 4; at poll 8 a new shuffle starts and a waiting key stops it; the
  // button, still held, moves into the clock zone.
  Mouse m = ArmedGame(run).Click(300, 140).Move(0, 300, 2);
  m.Hold(kLeftBoxX, kBoxY).Hold(300, 140).Move(0, 300, 2);
  run.SnapAt({8, 9, 11}).Play(m.Quit());
  EXPECT_EQ(run.At(8).ClockLine(), "Time : 00:10");
  EXPECT_EQ(run.At(9).ClockLine(), "Time : 00:00");
  EXPECT_EQ(run.At(9).state.clockRunning, 0);
  // The key stops the shuffle before its first move, and the armed board is not in order, so the
  // game stays active. From a solved board the same stop would end it at once.
  EXPECT_EQ(run.At(9).state.gameActive, 1);
  EXPECT_EQ(run.At(11).state.clockRunning, 1);
  EXPECT_EQ(run.At(11).ClockLine(), "Time : 00:00");
  // Two shuffle starts and two clock starts.
  EXPECT_EQ(run.Beeps(), 4);
}

// Every pass of many shuffles keeps the fifteen tiles and one empty cell, where the state says.
TEST(Shuffle, TheBoardStaysAPermutationWithTheEmptyCellInStep) {
  std::set<std::string> expected;
  for (int n = 1; n <= 15; ++n) {
    expected.insert(Tile(n));
  }
  for (int32_t seed = 100; seed < 120; ++seed) {
    Session run;
    run.host.clock = seed * 1237;
    int checked = 0;
    run.host.onPoll = [&](host::MemoryHost& h) {
      if (h.polls < 2 || game.blankCol == 0) {
        return;
      }
      std::set<std::string> tiles;
      int blanks = 0;
      for (int row = 1; row <= 4; ++row) {
        for (int col = 1; col <= 4; ++col) {
          const std::string& label = TileLabel(col, row);
          if (label == kBlank) {
            ++blanks;
            ASSERT_EQ(col, game.blankCol);
            ASSERT_EQ(row, game.blankRow);
          } else {
            // A set drops repeats, so a doubled tile leaves it one label short of the expected
            // fifteen.
            tiles.insert(label);
          }
          // A label is two columns wide: cell (1, 1) is at text row 11, column 35, and the next
          // column's at 37.
          ASSERT_EQ(run.machine->text.CharacterAt(row + 10, 2 * col + 33), label);
        }
      }
      ASSERT_EQ(blanks, 1);
      ASSERT_EQ(tiles, expected);
      ++checked;
    };
    run.Play(Mouse().Click(kLeftBoxX, kBoxY).Move(0, 300, 2000).Quit());
    // A failed assertion leaves the hook but not the run, and the early return skips polls without
    // a board. The count proves that nearly all of the 2000 waiting polls were checked to the end.
    EXPECT_GT(checked, 1900) << "seed " << seed;
  }
}

}  // namespace
