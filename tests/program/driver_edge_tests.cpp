// The pointer grid at the far ends of the 16-bit range the driver can report.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "tests/program/soak_invariants.h"
#include "tests/support/geometry.h"
#include "tests/support/scenario.h"

namespace {

using geometry::GridCell;
using geometry::kGridX;
using geometry::kGridY;
using machine::PointerEvent;
using scenario::kBlank;
using soak::BoardFault;

// Positions at the ends of the 16-bit range, held in the main loop, in the File menu and in the
// shuffle: the cells follow the floor of the grid, nothing slides out of turn or out of range.
class DriverEdge : public testing::Test {
 protected:
  static std::vector<machine::PointerEvent> Extremes() {
    std::vector<machine::PointerEvent> states;
    for (int x : {-32768, -32767, -1000, -271, -1, 0, 639, 640, 1000, 32766, 32767}) {
      for (int y : {-32768, -32767, -1, 0, 399, 400, 32767}) {
        states.push_back({x, y, 1});
      }
    }
    return states;
  }

  // Widens the limits at the first poll, sends `prefix` and then the extremes, and checks each
  // extreme at the poll after it with `check`.
  void Play(const scenario::Mouse& prefix,
            const std::function<void(const machine::PointerEvent&)>& check) {
    scenario::Mouse m = prefix;
    const int first = m.Length() + 1;
    for (const machine::PointerEvent& e : extremes) {
      m.states.push_back(e);
    }
    m.Move(300, 300, 3).Quit();
    run.host.onPoll = [&](host::MemoryHost& h) {
      if (h.polls == 1) {
        scenario::WidenLimits(*run.machine);
      }
      const int k = h.polls - first - 1;
      if (k >= 0 && k < static_cast<int>(extremes.size())) {
        check(extremes[static_cast<size_t>(k)]);
        ++checked;
      }
    };
    run.Play(m);
    EXPECT_EQ(checked, static_cast<int>(extremes.size()));
    EXPECT_EQ(run.status, 0);
  }

  const std::vector<machine::PointerEvent> extremes = Extremes();
  scenario::Session run;
  int checked = 0;
};

TEST_F(DriverEdge, TheMainLoopTakesFloorCellsAndSlidesNothing) {
  const auto solved = [] {
    GameState s;
    for (int n = 1; n <= 16; ++n) {
      s.tileLabel[static_cast<size_t>((n - 1) % 4 + 1 + 5 * ((n - 1) / 4 + 1))] =
          n < 16 ? scenario::Tile(n) : kBlank;
    }
    return s.tileLabel;
  }();
  Play(scenario::Mouse(), [&](const machine::PointerEvent& e) {
    EXPECT_EQ(game.mouseX, e.x);
    EXPECT_EQ(game.mouseY, e.y);
    EXPECT_EQ(game.cursorCol, GridCell(e.x, kGridX)) << e.x;
    EXPECT_EQ(game.cursorRow, GridCell(e.y, kGridY)) << e.y;
    EXPECT_EQ(game.tileLabel, solved) << e.x << ", " << e.y;
    EXPECT_EQ(BoardFault(run.machine->text), "") << e.x << ", " << e.y;
  });
  EXPECT_EQ(run.Beeps(), 0);
}

TEST_F(DriverEdge, TheFileMenuChoosesNothingAtTheExtremes) {
  Play(scenario::Mouse().Hold(geometry::kEmblemX, geometry::kEmblemY),
       [](const machine::PointerEvent& e) {
         EXPECT_EQ(game.cursorCol, GridCell(e.x, kGridX)) << e.x;
         EXPECT_EQ(game.cursorRow, GridCell(e.y, kGridY)) << e.y;
       });
  EXPECT_EQ(run.Beeps(), 0) << "neither the shuffle nor the quit";
  EXPECT_EQ(game.gameActive, 0);
}

TEST_F(DriverEdge, TheShuffleKeepsTheBoardWhileExtremesAreHeld) {
  int moves = 0;
  int lastCol = 4;
  int lastRow = 4;
  Play(scenario::Mouse().Click(geometry::kLeftBoxX, geometry::kBoxY),
       [&](const machine::PointerEvent& e) {
         EXPECT_EQ(BoardFault(run.machine->text), "") << e.x << ", " << e.y;
         moves += game.blankCol != lastCol || game.blankRow != lastRow ? 1 : 0;
         lastCol = game.blankCol;
         lastRow = game.blankRow;
       });
  EXPECT_GT(moves, static_cast<int>(extremes.size()) / 2) << "the shuffle went on throughout";
}

}  // namespace
