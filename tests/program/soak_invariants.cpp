// The soak's invariants: the board, the state, the screen's text and menus, the shuffle's pauses,
// the pointer's cell, the keys taken and the way out of each run.
#include "tests/program/soak_invariants.h"

#include <array>
#include <chrono>
#include <cstddef>

#include "game/game_state.h"
#include "tests/support/geometry.h"
#include "tests/support/scenario.h"

namespace soak {

namespace {

using geometry::GridCell;
using geometry::kGridX;
using geometry::kGridY;
using machine::CellKind;
using scenario::kBlank;

// Which menu box the screen shows, from the left edge of the box: the File box ends at y 80, the
// Special box at y 128; closed, the desktop shows there.
Menu ShownMenu(const machine::Graphics& g) {
  const auto black = [&g](int y) { return g.At(16, y) == 0; };
  const auto desktop = [&g](int y) { return g.At(16, y) == 15; };
  if (desktop(18) && desktop(50) && desktop(80) && desktop(128)) {
    return Menu::kNone;
  }
  if (black(18) && black(50) && black(80) && desktop(81) && desktop(128)) {
    return Menu::kFile;
  }
  if (black(18) && black(50) && black(81) && black(128) && desktop(129)) {
    return Menu::kSpecial;
  }
  return Menu::kUnknown;
}

// The text cells the program writes: the menu titles, the menu items, the title, the board and
// the clock line. Index (row - 1) * 80 + column - 1.
std::array<bool, machine::kTextRows * machine::kTextColumns> OwnCells() {
  std::array<bool, machine::kTextRows * machine::kTextColumns> own{};
  const auto mark = [&own](int row, int firstColumn, int lastColumn) {
    for (int c = firstColumn; c <= lastColumn; ++c) {
      own[static_cast<size_t>((row - 1) * machine::kTextColumns + c - 1)] = true;
    }
  };
  mark(1, 1, 26);
  for (int row = 3; row <= 7; ++row) {
    mark(row, 4, 9);
  }
  mark(8, 36, 40);
  for (int row = 11; row <= 14; ++row) {
    mark(row, 35, 42);
  }
  mark(16, 33, 44);
  return own;
}

bool Digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string BoardFault(const machine::TextLayer& text) {
  std::array<int, 16> order{};
  unsigned seen = 0;
  for (int row = 1; row <= 4; ++row) {
    for (int col = 1; col <= 4; ++col) {
      const std::string& label = TileLabel(col, row);
      const auto where = [col, row] {
        return "cell (" + std::to_string(col) + ", " + std::to_string(row) + ")";
      };
      int n = 0;
      if (label == kBlank) {
        if (col != game.blankCol || row != game.blankRow) {
          return "the empty cell is at " + where() + ", the state says (" +
                 std::to_string(game.blankCol) + ", " + std::to_string(game.blankRow) + ")";
        }
        n = 16;
      } else if (label.size() == 2 && label[0] == '\x87' && label[1] >= 0x40 && label[1] <= 0x4E) {
        n = label[1] - 0x40 + 1;
      } else {
        return where() + " holds no tile";
      }
      if ((seen & (1U << n)) != 0) {
        return where() + " repeats a label";
      }
      seen |= 1U << n;
      order[4 * (row - 1) + (col - 1)] = n;
      const machine::TextCell& lead = text.At(row + 10, 2 * col + 33);
      const machine::TextCell& trail = text.At(row + 10, 2 * col + 34);
      if (lead.kind != machine::CellKind::kLead || trail.kind != machine::CellKind::kTrail ||
          lead.code != static_cast<uint8_t>(label[0]) ||
          trail.code != static_cast<uint8_t>(label[1])) {
        return "the screen does not show the label of " + where();
      }
    }
  }
  int inversions = 0;
  for (int i = 0; i < 16; ++i) {
    for (int j = i + 1; j < 16; ++j) {
      inversions += order[i] > order[j] ? 1 : 0;
    }
  }
  const int distance = (4 - game.blankCol) + (4 - game.blankRow);
  if (inversions % 2 != distance % 2) {
    return "the board cannot be reached by slides from the solved one";
  }
  return "";
}

Place Invariants::AtPoll(const machine::Machine& machine, const host::MemoryHost& host,
                         bool shuffling) {
  if (host.polls == 1) {
    menuTitles_ = machine.text.Read(1, 1, 26);
    title_ = machine.text.Read(8, 36, 5);
  }
  if (endExpected_) {
    report_("the program went on after a way out");
  }
  TakeKeys(machine);
  // A key the shuffle takes stops it, and the main loop reads the next key before the next
  // poll; so an Escape taken last with keys still waiting was the main loop's.
  if (lastTaken_ == kEscape && machine.keys.Size() > 0) {
    report_("Escape in the main loop did not end the program");
  }
  return Check(machine, host, shuffling);
}

void Invariants::Sent(Place place, const machine::PointerEvent& pointer,
                      const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (keys_.size() < machine::KeyBuffer::kCapacity) {
      keys_.push_back(key);
    }
  }
  const bool left = (pointer.buttons & 1) != 0;
  const bool right = (pointer.buttons & 2) != 0;
  // The release ends the menu's tracking; the item is the one under the last held position.
  quitExpected_ = place == kFileMenu && !left && !right && game.cursorCol >= -15 &&
                  game.cursorCol <= -12 && game.cursorRow == -6;
  rightSent_ = right;
  endExpected_ = right || quitExpected_;
  lastPlace_ = place;
  lastHeld_ = left;
  last_ = pointer;
}

Exit Invariants::AtTheEnd(const machine::Machine& machine, const host::MemoryHost& host,
                          bool budgetSpent) {
  TakeKeys(machine);
  Exit exit = kExits;
  if (rightSent_) {
    exit = budgetSpent ? kBudgetSpent : kRightButton;
  } else if (quitExpected_) {
    exit = kQuitItem;
  } else if (lastTaken_ == kEscape) {
    exit = kEscapeKey;
  }
  if (exit == kExits) {
    report_("the program ended without a way out");
    return kExits;
  }
  const machine::TextCell* cells = &machine.text.At(1, 1);
  for (int i = 0; i < machine::kTextRows * machine::kTextColumns; ++i) {
    if (cells[i].code != ' ' || cells[i].kind != machine::CellKind::kSingle) {
      report_("text left on the screen after the end");
      break;
    }
  }
  if (host.pointerVisible) {
    report_("the pointer shows after the end");
  }
  return exit;
}

// The keys the program took since the last poll, from the buffer's size: what it dropped when
// full never arrived.
void Invariants::TakeKeys(const machine::Machine& machine) {
  const int taken = static_cast<int>(keys_.size()) - static_cast<int>(machine.keys.Size());
  if (taken < 0) {
    report_("the key buffer holds keys that were never typed");
    return;
  }
  lastTaken_.clear();
  for (int i = 0; i < taken; ++i) {
    lastTaken_ = keys_.front();
    keys_.pop_front();
  }
}

// Checks the state the last pass left and says where the program is waiting.
Place Invariants::Check(const machine::Machine& machine, const host::MemoryHost& host,
                        bool shuffling) {
  const GameState& g = game;
  if (g.blankCol < 1 || g.blankCol > 4 || g.blankRow < 1 || g.blankRow > 4) {
    report_("the empty cell is off the board");
    return kFree;
  }
  if (g.shuffleDelay != 0 && g.shuffleDelay != 1 && g.shuffleDelay != 3 && g.shuffleDelay != 5) {
    report_("shuffle delay " + std::to_string(g.shuffleDelay));
  }
  for (int16_t flag : {g.gameActive, g.clockRunning, g.shuffleRequest}) {
    if (flag != 0 && flag != 1) {
      report_("a flag holds " + std::to_string(flag));
    }
  }
  if (g.clockRunning == 1 && g.gameActive == 0) {
    report_("the clock runs with no game");
  }
  if (const std::string fault = BoardFault(machine.text); !fault.empty()) {
    report_(fault);
  }
  const Menu menu = ShownMenu(machine.graphics);
  if (menu == Menu::kUnknown) {
    report_("the menu area shows neither box nor desktop");
  }
  if (machine.text.Version() != checkedText_) {
    checkedText_ = machine.text.Version();
    CheckStrayText(machine.text);
  }
  if (machine.FrameVersion() != checkedFrame_) {
    checkedFrame_ = machine.FrameVersion();
    CheckText(machine.text, menu);
  }
  const size_t pauses = host.pauses.size();
  if (shuffling && (pauses != (g.shuffleDelay == 0 ? 0U : 1U) ||
                    (pauses == 1 && host.pauses[0] != std::chrono::microseconds(
                                                          50 * (1000 * g.shuffleDelay + 1))))) {
    report_("the pause after a step does not follow speed " + std::to_string(g.shuffleDelay));
  }
  if (menu == Menu::kFile) {
    return kFileMenu;
  }
  if (menu == Menu::kSpecial) {
    if (g.gameActive != 1 || g.clockRunning != 0) {
      report_("the Special menu is open outside a shuffle");
    }
    return kSpecialMenu;
  }
  if (!host.pointerVisible) {
    report_("the pointer is hidden outside the menus");
  }
  if (shuffling) {
    if (g.gameActive != 1 || g.clockRunning != 0) {
      report_("the shuffle runs with the game inactive or the clock running");
    }
    switch (g.shuffleDelay) {
      case 1:
        return kShuffle1;
      case 3:
        return kShuffle3;
      case 5:
        return kShuffle5;
      default:
        return kShuffle0;
    }
  }
  CheckPointerCell();
  if (g.gameActive == 0) {
    return kFree;
  }
  return g.clockRunning == 0 ? kArmed : kTiming;
}

// Between two passes of the main loop, a held button leaves the cell of its position, however
// far off the screen.
void Invariants::CheckPointerCell() {
  if (lastPlace_ >= kShuffle0 || !lastHeld_) {
    return;
  }
  if (game.cursorCol != GridCell(last_.x, kGridX) || game.cursorRow != GridCell(last_.y, kGridY)) {
    report_("the pointer cell of (" + std::to_string(last_.x) + ", " + std::to_string(last_.y) +
            ") is (" + std::to_string(game.cursorCol) + ", " + std::to_string(game.cursorRow) +
            ")");
  }
}

void Invariants::CheckStrayText(const machine::TextLayer& text) {
  static const auto own = OwnCells();
  // Raw pointers: this runs on most passes, and unoptimised element access would dominate.
  const machine::TextCell* cells = &text.At(1, 1);
  const bool* mine = own.data();
  for (size_t i = 0; i < own.size(); ++i) {
    if (!mine[i] && (cells[i].code != ' ' || cells[i].kind != machine::CellKind::kSingle)) {
      report_("text at row " + std::to_string(i / machine::kTextColumns + 1) + ", column " +
              std::to_string(i % machine::kTextColumns + 1) + " outside the program's places");
      break;
    }
  }
}

void Invariants::CheckText(const machine::TextLayer& text, Menu menu) {
  if (text.Read(1, 1, 26) != menuTitles_ || text.Read(8, 36, 5) != title_) {
    report_("the menu titles or the title changed");
  }
  const int items = menu == Menu::kFile ? 2 : menu == Menu::kSpecial ? 5 : 0;
  for (int k = 1; k <= 5; ++k) {
    if ((text.Read(k + 2, 4, 6) == "      ") != (k > items)) {
      report_("menu item row " + std::to_string(k + 2) + " disagrees with the box shown");
    }
  }
  const std::string line = text.Read(16, 33, 12);
  const bool clockLine = line.size() == 12 && line.starts_with("Time : ") && Digit(line[7]) &&
                         Digit(line[8]) && line[9] == ':' && Digit(line[10]) && line[10] <= '5' &&
                         Digit(line[11]);
  if (!clockLine || text.Read(16, 40, 2).size() != 2 || text.Read(16, 43, 2).size() != 2) {
    report_("the clock line reads \"" + line + "\"");
  }
}

}  // namespace soak
