// What the player does between two polls reaches the program in the order it was done, however
// seldom the program looks: a drag's end comes before the press that followed it.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/support/scenario.h"

namespace {

using geometry::CellX;
using geometry::CellY;
using geometry::kBoxY;
using geometry::kEmblemX;
using geometry::kEmblemY;
using geometry::kLeftBoxX;
using geometry::kRightBoxX;
using machine::PointerEvent;
using scenario::Mouse;
using scenario::Session;
using scenario::Tile;

// "ソート", the File menu's first item.
const std::string kSort = "\x83\x5C\x81\x5B\x83\x67";

// Sends each batch of pointer states to the driver just before the poll it is keyed by, as a host
// does with the events that came while the program was busy. The script's state for that poll
// must be the batch's last, which the memory host then sends again to no effect.
void Between(Session& run, std::map<int, std::vector<PointerEvent>> batches) {
  run.host.onPoll = [&run, batches](host::MemoryHost& h) {
    const auto batch = batches.find(h.polls);
    if (batch == batches.end()) {
      return;
    }
    for (const PointerEvent& e : batch->second) {
      run.machine->mouse.Update(e);
    }
  };
}

TEST(EventOrder, ADragEndedBeforeAPollSlidesBeforeTheTapAfterIt) {
  // Tile 12 dragged down and tile 11 after it into the empty cell, let go, and then tile 11
  // tapped back, each before the poll that could see it: the empty cell ends between them.
  Session run;
  const int x43 = CellX(4);
  const int x33 = CellX(3);
  const int y3 = CellY(3);
  Between(run,
          {{2, {{x43, y3, 1}, {x33, y3, 1}, {x33, y3, 0}}}, {3, {{x43, y3, 1}, {x43, y3, 0}}}});
  run.SnapAt({8}).Play(
      Mouse().Move(0, 300).Move(x33, y3).Move(x43, y3).Move(x43, y3, 4).Move(0, 300).Quit());

  const scenario::Snapshot& s = run.At(8);
  EXPECT_EQ(s.state.blankCol, 4);
  EXPECT_EQ(s.state.blankRow, 3);
  EXPECT_EQ(s.Cell(4, 4), Tile(12));
  EXPECT_EQ(s.Cell(3, 3), Tile(11));
  EXPECT_EQ(s.Cell(4, 3), scenario::kBlank);
}

TEST(EventOrder, DuringAShuffleADragOntoTheRightBoxStopsItBeforeTheNextPressOpensTheMenu) {
  // The shuffle starts at poll 1. Before poll 3 a drag from below the board onto the right box,
  // let go there; before poll 4 a press on the emblem, held.
  Session run;
  Between(run, {{3, {{200, 300, 1}, {kRightBoxX, kBoxY, 1}, {kRightBoxX, kBoxY, 0}}},
                {4, {{kEmblemX, kEmblemY, 1}}}});
  run.SnapAt({5, 7, 12})
      .Play(Mouse()
                .Click(kLeftBoxX, kBoxY)
                .Move(kRightBoxX, kBoxY)
                .Hold(kEmblemX, kEmblemY, 3)
                .Move(300, 300, 5)
                .Quit());

  // The right box stops the shuffle, with its beep, at the poll after the drag's first;
  EXPECT_EQ(run.host.beeps, (std::vector<int>{1, 4}));
  EXPECT_EQ(run.At(5).state.gameActive, 1);
  EXPECT_EQ(run.At(5).state.tileLabel, run.At(12).state.tileLabel)
      << "the board stands still after the stop";
  // and the press on the emblem, seen at the next, opens the main loop's File menu.
  EXPECT_EQ(run.At(7).text.Read(3, 4, 6), kSort);
  EXPECT_EQ(run.status, 0);
}

}  // namespace
