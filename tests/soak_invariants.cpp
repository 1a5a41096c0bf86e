// A long seeded soak of the whole program under random input, and the pointer grid at the far
// ends of the 16-bit range the driver can report.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <exception>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geometry.h"
#include "scenario.h"

namespace {

using geometry::Cell;
using geometry::GridCell;
using geometry::Item;
using geometry::kBoard;
using geometry::kClockZone;
using geometry::kEmblem;
using geometry::kGridX;
using geometry::kGridY;
using geometry::kLeftBox;
using geometry::kMenuBox;
using geometry::kRightBox;
using geometry::kScreen;
using geometry::Rect;
using platform::CellKind;
using platform::PointerEvent;
using scenario::kBlank;

constexpr int32_t kDay = 8640000;  // hundredths of a second
constexpr int kKeyCapacity = static_cast<int>(platform::KeyBuffer::kCapacity);
const std::string kEscape = "\x1B";

// Opens the driver's limits to the whole 16-bit range, so that every position the host sends
// reaches the program as it was sent. Start-up resets the driver twice, so this comes after.
void WidenLimits(platform::Machine& machine) {
  for (int16_t function : {7, 8}) {
    int16_t number = 0x33;
    const RegisterRecord in{function, 0, -32768, 32767, 0, 0, 0, 0};
    RegisterRecord out;
    machine.CallInterrupt(number, in, out);
  }
}

// What is wrong with the board, or "" when its sixteen cells hold the fifteen tiles and the empty
// cell where the state says, in an order that legal slides reach from the solved board, and the
// screen shows each of them.
std::string BoardFault(const platform::TextLayer& text) {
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
      const platform::TextCell& lead = text.At(row + 10, 2 * col + 33);
      const platform::TextCell& trail = text.At(row + 10, 2 * col + 34);
      if (lead.kind != CellKind::kLead || trail.kind != CellKind::kTrail ||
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

// Where the program is waiting when the driver is polled.
enum Place {
  kFree,  // the main loop, no game
  kArmed,
  kTiming,
  kShuffle0,  // the shuffle, at each speed
  kShuffle1,
  kShuffle3,
  kShuffle5,
  kFileMenu,
  kSpecialMenu,
  kPlaces
};

// How a run ended.
enum Exit { kRightButton, kEscapeKey, kQuitItem, kBudgetSpent, kExits };

// A seeded player: pointer gestures that suit the place the program is in, now and then wild
// ones, bursts of keys and a clock that runs, jumps both ways and passes midnight.
class Player {
 public:
  explicit Player(uint32_t seed) : rng_(seed) {}

  int32_t FirstClock() { return Between(0, kDay - 1); }

  PointerEvent Next(Place place) {
    if (place != lastPlace_ && !OneIn(4)) {
      plan_.clear();
    }
    lastPlace_ = place;
    if (OneIn(20000)) {
      return {Far(), Far(), static_cast<uint16_t>(Between(0, 255) | 2)};
    }
    if (plan_.empty()) {
      Plan(place);
    }
    last_ = plan_.front();
    plan_.pop_front();
    return last_;
  }

  // The keys typed at this poll: mostly none, sometimes more than the buffer holds.
  std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    if (!OneIn(100)) {
      return keys;
    }
    const int count = OneIn(3) ? Between(kKeyCapacity + 1, 2 * kKeyCapacity) : Between(1, 4);
    for (int i = 0; i < count; ++i) {
      keys.push_back(Key());
    }
    return keys;
  }

  int32_t Clock(int32_t now) {
    const int r = Between(0, 99);
    int32_t next = 0;
    if (r < 85) {
      next = now + Between(0, 150);
    } else if (r < 92) {
      next = now - Between(0, 200000);
    } else if (r < 96) {
      next = Between(0, kDay - 1);
    } else {
      next = kDay - Between(1, 3000);
    }
    return (next % kDay + kDay) % kDay;
  }

 private:
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool OneIn(int n) { return Between(1, n) == 1; }

  std::string Key() {
    if (OneIn(600)) {
      return kEscape;
    }
    std::string key;
    do {
      key.assign(static_cast<size_t>(Between(1, 2)), '\0');
      for (char& c : key) {
        c = static_cast<char>(Between(0, 255));
      }
    } while (key == kEscape);
    return key;
  }

  // One coordinate in [lo, hi], often on an edge or just beyond it.
  int Coord(int lo, int hi) {
    if (OneIn(4)) {
      const std::array<int, 4> edges = {lo - 1, lo, hi, hi + 1};
      return edges[static_cast<size_t>(Between(0, 3))];
    }
    return Between(lo, hi);
  }

  // Buttons beyond the first two, held now and then.
  uint16_t Buttons(bool left) {
    const int extra = OneIn(4) ? Between(0, 255) & ~3 : 0;
    return static_cast<uint16_t>(extra | (left ? 1 : 0));
  }

  void Push(int x, int y, bool left, int polls) {
    for (int i = 0; i < polls; ++i) {
      plan_.push_back({x, y, Buttons(left)});
    }
  }

  void Press(const Rect& r, int polls) { Push(Coord(r.x0, r.x1), Coord(r.y0, r.y1), true, polls); }

  void Tap(const Rect& r) {
    const int x = Coord(r.x0, r.x1);
    const int y = Coord(r.y0, r.y1);
    Push(x, y, true, Between(1, 4));
    Push(x, y, false, Between(1, 6));
  }

  // The button held from a point in `from` to one in `to`, and released there or not.
  void Drag(const Rect& from, const Rect& to, bool release) {
    const int ax = Coord(from.x0, from.x1);
    const int ay = Coord(from.y0, from.y1);
    const int bx = Coord(to.x0, to.x1);
    const int by = Coord(to.y0, to.y1);
    const int steps = Between(1, 8);
    for (int i = 0; i <= steps; ++i) {
      Push(ax + (bx - ax) * i / steps, ay + (by - ay) * i / steps, true, Between(1, 2));
    }
    if (release) {
      Push(bx, by, false, Between(1, 4));
    }
  }

  void Rest(int polls) { Push(Coord(0, 639), Coord(0, 399), false, polls); }

  // Anywhere the driver can report, often at the ends of the range or of the screen.
  int Far() {
    if (OneIn(3)) {
      const std::array<int, 8> ends = {-32768, -32767, -1, 0, 640, 400, 32766, 32767};
      return ends[static_cast<size_t>(Between(0, 7))];
    }
    return Between(-32768, 32767);
  }

  void Wild(int polls) {
    for (int i = 0; i < polls; ++i) {
      plan_.push_back({Far(), Far(), static_cast<uint16_t>(Between(0, 255) & ~2)});
    }
  }

  Rect AnyCell() { return Cell(Between(1, 4), Between(1, 4)); }

  Rect BesideBlank() {
    const std::array<std::array<int, 2>, 4> steps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    const auto& s = steps[static_cast<size_t>(Between(0, 3))];
    return Cell(game.blankCol + s[0], game.blankRow + s[1]);
  }

  void PlanMainLoop(Place place) {
    const int r = Between(0, 99);
    const int shuffles = place == kFree ? 15 : 5;
    if (r < 25) {
      Tap(BesideBlank());
    } else if (r < 35) {
      Tap(AnyCell());
    } else if (r < 40) {
      Drag(AnyCell(), AnyCell(), true);
    } else if (r < 45) {
      Drag(kBoard, OneIn(2) ? kBoard : kScreen, true);
    } else if (r < 45 + shuffles) {
      Tap(kLeftBox);
    } else if (r < 52 + shuffles) {
      Press(kEmblem, Between(1, 3));
    } else if (r < 60 + shuffles) {
      Tap(kClockZone);
    } else if (r < 80) {
      Rest(Between(1, 30));
    } else if (r < 83) {
      Wild(Between(1, 5));
    } else if (r < 90) {
      Tap(kRightBox);
    } else {
      Tap(kScreen);
    }
  }

  void PlanShuffle() {
    const int r = Between(0, 99);
    if (r < 45) {
      Rest(Between(1, 40));
    } else if (r < 50) {
      Tap(kRightBox);
    } else if (r < 70) {
      Press(kEmblem, Between(1, 3));
    } else if (r < 80) {
      Press(AnyCell(), Between(1, 10));
    } else if (r < 85) {
      Tap(kLeftBox);
    } else if (r < 90) {
      Wild(Between(1, 5));
    } else {
      Tap(r < 95 ? kClockZone : kScreen);
    }
  }

  // Track follows a held button; the item under the last held position is chosen at the release.
  void PlanMenu(int items, int chooseUpTo, int chooseLast) {
    const int r = Between(0, 99);
    const Rect from = {last_.x, last_.y, last_.x, last_.y};
    if (r < chooseUpTo) {
      Drag(from, Item(Between(1, items - 1)), true);
    } else if (r < chooseUpTo + chooseLast) {
      Drag(from, Item(items), true);
    } else if (r < 80) {
      Drag(from, OneIn(2) ? kMenuBox : kScreen, false);
      Drag(kMenuBox, OneIn(2) ? kMenuBox : kScreen, true);
    } else if (r < 95) {
      Rest(Between(1, 3));
    } else {
      Wild(Between(1, 5));
    }
  }

  void Plan(Place place) {
    switch (place) {
      case kFree:
      case kArmed:
      case kTiming:
        PlanMainLoop(place);
        break;
      case kFileMenu:
        PlanMenu(2, 40, 1);
        break;
      case kSpecialMenu:
        PlanMenu(5, 60, 8);
        break;
      default:
        PlanShuffle();
        break;
    }
  }

  std::mt19937 rng_;
  std::deque<PointerEvent> plan_;
  PointerEvent last_{};
  Place lastPlace_ = kFree;
};

// The memory host, also noting whether a step of the shuffle ran since the last mouse poll: the
// host takes the machine's record at every pump, before the poll hook could look at it.
class SoakHost : public platform::MemoryHost {
 public:
  void Pump(platform::Machine& machine, platform::PollKind kind) override {
    stepSinceMousePoll_ =
        stepSinceMousePoll_ || machine.Recorded().drewRandom || machine.Recorded().paused;
    if (kind == platform::PollKind::kMouse) {
      shuffleStepBeforePoll = stepSinceMousePoll_;
      stepSinceMousePoll_ = false;
    }
    MemoryHost::Pump(machine, kind);
  }

  bool shuffleStepBeforePoll = false;

 private:
  bool stepSinceMousePoll_ = false;
};

enum class Menu { kNone, kFile, kSpecial, kUnknown };

// Which menu box the screen shows, from the left edge of the box: the File box ends at y 80, the
// Special box at y 128; closed, the desktop shows there.
Menu ShownMenu(const platform::Graphics& g) {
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
std::array<bool, platform::kTextRows * platform::kTextColumns> OwnCells() {
  std::array<bool, platform::kTextRows * platform::kTextColumns> own{};
  const auto mark = [&own](int row, int firstColumn, int lastColumn) {
    for (int c = firstColumn; c <= lastColumn; ++c) {
      own[static_cast<size_t>((row - 1) * platform::kTextColumns + c - 1)] = true;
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

struct Totals {
  long polls = 0;
  int runs = 0;
  std::array<long, kPlaces> visits{};
  std::array<int, kExits> exits{};
  long violations = 0;
  std::vector<std::string> reports;
};

// One program run to its end under a seeded player, checking the program after every pass.
class SoakRun {
 public:
  SoakRun(uint32_t seed, long budget, Totals& totals)
      : seed_(seed), budget_(budget), totals_(totals), player_(seed) {
    host_.clock = player_.FirstClock();
    // The poll that spends the budget sends the right button; a program that goes on past it is
    // stuck.
    host_.pollLimit = static_cast<int>(budget - totals.polls) + 2;
    host_.onPoll = [this](platform::MemoryHost&) { OnPoll(); };
  }

  void Run() {
    std::ostringstream err;
    int status = -1;
    try {
      status = RunEntry(machine_, err);
    } catch (const std::exception& e) {
      Violation(std::string("the run did not end: ") + e.what());
    }
    totals_.polls += host_.polls;
    ++totals_.runs;
    if (status == -1) {
      return;
    }
    if (status != 0) {
      Violation("the program ended with status " + std::to_string(status) + ": " + err.str());
      return;
    }
    CheckTheEnd();
  }

 private:
  void Violation(const std::string& what) {
    ++totals_.violations;
    if (totals_.reports.size() < 20) {
      totals_.reports.push_back("seed " + std::to_string(seed_) + ", poll " +
                                std::to_string(host_.polls) + ": " + what);
    }
  }

  // The keys the program took since the last poll, from the buffer's size: what it dropped when
  // full never arrived.
  void TakeKeys() {
    const int taken = static_cast<int>(keys_.size()) - static_cast<int>(machine_.keys.Size());
    if (taken < 0) {
      Violation("the key buffer holds keys that were never typed");
      return;
    }
    lastTaken_.clear();
    for (int i = 0; i < taken; ++i) {
      lastTaken_ = keys_.front();
      keys_.pop_front();
    }
  }

  void OnPoll() {
    if (host_.polls == 1) {
      WidenLimits(machine_);
      menuTitles_ = machine_.text.Read(1, 1, 26);
      title_ = machine_.text.Read(8, 36, 5);
    }
    if (endExpected_) {
      Violation("the program went on after a way out");
    }
    TakeKeys();
    // A key the shuffle takes stops it, and the main loop reads the next key before the next
    // poll; so an Escape taken last with keys still waiting was the main loop's.
    if (lastTaken_ == kEscape && machine_.keys.Size() > 0) {
      Violation("Escape in the main loop did not end the program");
    }
    const Place place = Check();
    ++totals_.visits[place];
    Answer(place);
    host_.driverCalls.clear();
    host_.pauses.clear();
    host_.beeps.clear();
  }

  // Checks the state the last pass left and says where the program is waiting.
  Place Check() {
    const GameState& g = game;
    if (g.blankCol < 1 || g.blankCol > 4 || g.blankRow < 1 || g.blankRow > 4) {
      Violation("the empty cell is off the board");
      return kFree;
    }
    if (g.shuffleDelay != 0 && g.shuffleDelay != 1 && g.shuffleDelay != 3 && g.shuffleDelay != 5) {
      Violation("shuffle delay " + std::to_string(g.shuffleDelay));
    }
    for (int16_t flag : {g.gameActive, g.clockRunning, g.shuffleRequest}) {
      if (flag != 0 && flag != 1) {
        Violation("a flag holds " + std::to_string(flag));
      }
    }
    if (g.clockRunning == 1 && g.gameActive == 0) {
      Violation("the clock runs with no game");
    }
    if (const std::string fault = BoardFault(machine_.text); !fault.empty()) {
      Violation(fault);
    }
    const Menu menu = ShownMenu(machine_.graphics);
    if (menu == Menu::kUnknown) {
      Violation("the menu area shows neither box nor desktop");
    }
    if (machine_.text.Version() != checkedText_) {
      checkedText_ = machine_.text.Version();
      CheckStrayText();
    }
    if (machine_.FrameVersion() != checkedFrame_) {
      checkedFrame_ = machine_.FrameVersion();
      CheckText(menu);
    }
    const bool shuffling = host_.shuffleStepBeforePoll;
    const size_t pauses = host_.pauses.size();
    if (shuffling && (pauses != (g.shuffleDelay == 0 ? 0U : 1U) ||
                      (pauses == 1 && host_.pauses[0] != std::chrono::microseconds(
                                                             50 * (1000 * g.shuffleDelay + 1))))) {
      Violation("the pause after a step does not follow speed " + std::to_string(g.shuffleDelay));
    }
    if (menu == Menu::kFile) {
      return kFileMenu;
    }
    if (menu == Menu::kSpecial) {
      if (g.gameActive != 1 || g.clockRunning != 0) {
        Violation("the Special menu is open outside a shuffle");
      }
      return kSpecialMenu;
    }
    if (!host_.pointerVisible) {
      Violation("the pointer is hidden outside the menus");
    }
    if (shuffling) {
      if (g.gameActive != 1 || g.clockRunning != 0) {
        Violation("the shuffle runs with the game inactive or the clock running");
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
  void CheckPointerCell() {
    if (lastPlace_ >= kShuffle0 || !lastHeld_) {
      return;
    }
    if (game.cursorCol != GridCell(last_.x, kGridX) ||
        game.cursorRow != GridCell(last_.y, kGridY)) {
      Violation("the pointer cell of (" + std::to_string(last_.x) + ", " + std::to_string(last_.y) +
                ") is (" + std::to_string(game.cursorCol) + ", " + std::to_string(game.cursorRow) +
                ")");
    }
  }

  void CheckStrayText() {
    static const auto own = OwnCells();
    // Raw pointers: this runs on most passes, and unoptimised element access would dominate.
    const platform::TextCell* cells = &machine_.text.At(1, 1);
    const bool* mine = own.data();
    for (size_t i = 0; i < own.size(); ++i) {
      if (!mine[i] && (cells[i].code != ' ' || cells[i].kind != CellKind::kSingle)) {
        Violation("text at row " + std::to_string(i / platform::kTextColumns + 1) + ", column " +
                  std::to_string(i % platform::kTextColumns + 1) + " outside the program's places");
        break;
      }
    }
  }

  void CheckText(Menu menu) {
    const platform::TextLayer& text = machine_.text;
    if (text.Read(1, 1, 26) != menuTitles_ || text.Read(8, 36, 5) != title_) {
      Violation("the menu titles or the title changed");
    }
    const int items = menu == Menu::kFile ? 2 : menu == Menu::kSpecial ? 5 : 0;
    for (int k = 1; k <= 5; ++k) {
      if ((text.Read(k + 2, 4, 6) == "      ") != (k > items)) {
        Violation("menu item row " + std::to_string(k + 2) + " disagrees with the box shown");
      }
    }
    const std::string line = text.Read(16, 33, 12);
    const bool clockLine = line.size() == 12 && line.starts_with("Time : ") && Digit(line[7]) &&
                           Digit(line[8]) && line[9] == ':' && Digit(line[10]) && line[10] <= '5' &&
                           Digit(line[11]);
    if (!clockLine || text.Read(16, 40, 2).size() != 2 || text.Read(16, 43, 2).size() != 2) {
      Violation("the clock line reads \"" + line + "\"");
    }
  }

  // Chooses the input this poll answers with, and whether it must end the program.
  void Answer(Place place) {
    PointerEvent next = player_.Next(place);
    if (totals_.polls + host_.polls >= budget_) {
      next = {0, 0, 2};
    }
    host_.mouse.assign(1, next);
    for (std::string& key : player_.Keys()) {
      if (keys_.size() < platform::KeyBuffer::kCapacity) {
        keys_.push_back(key);
      }
      host_.keys.insert({host_.polls, std::move(key)});
    }
    host_.clock = player_.Clock(host_.clock);
    const bool left = (next.buttons & 1) != 0;
    const bool right = (next.buttons & 2) != 0;
    // The release ends the menu's tracking; the item is the one under the last held position.
    quitExpected_ = place == kFileMenu && !left && !right && game.cursorCol >= -15 &&
                    game.cursorCol <= -12 && game.cursorRow == -6;
    rightSent_ = right;
    endExpected_ = right || quitExpected_;
    lastPlace_ = place;
    lastHeld_ = left;
    last_ = next;
  }

  void CheckTheEnd() {
    TakeKeys();
    Exit exit = kExits;
    if (rightSent_) {
      exit = totals_.polls >= budget_ ? kBudgetSpent : kRightButton;
    } else if (quitExpected_) {
      exit = kQuitItem;
    } else if (lastTaken_ == kEscape) {
      exit = kEscapeKey;
    }
    if (exit == kExits) {
      Violation("the program ended without a way out");
      return;
    }
    ++totals_.exits[exit];
    const platform::TextCell* cells = &machine_.text.At(1, 1);
    for (int i = 0; i < platform::kTextRows * platform::kTextColumns; ++i) {
      if (cells[i].code != ' ' || cells[i].kind != CellKind::kSingle) {
        Violation("text left on the screen after the end");
        break;
      }
    }
    if (host_.pointerVisible) {
      Violation("the pointer shows after the end");
    }
  }

  uint32_t seed_;
  long budget_;
  Totals& totals_;
  Player player_;
  SoakHost host_;
  platform::Machine machine_{host_};
  std::deque<std::string> keys_;  // typed and not yet taken, as the buffer holds them
  std::string lastTaken_;
  std::string menuTitles_;
  std::string title_;
  uint64_t checkedText_ = 0;
  uint64_t checkedFrame_ = 0;
  Place lastPlace_ = kFree;
  bool lastHeld_ = false;
  PointerEvent last_{};
  bool rightSent_ = false;
  bool quitExpected_ = false;
  bool endExpected_ = false;
};

long EnvOr(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::strtol(value, nullptr, 10) : fallback;
}

const char* const kPlaceNames[kPlaces] = {
    "main free", "armed",  "timing",    "shuffle speed0", "speed1",
    "speed3",    "speed5", "file menu", "special menu",
};

const char* const kExitNames[kExits] = {"right button", "escape", "quit item", "budget spent"};

// A million driver polls over runs of seeds base, base + 1, ...; SLIDE_SOAK_SEED sets the base
// (a failing run's seed replays it first) and SLIDE_SOAK_POLLS the number of polls. A sanitizer
// ends the process with no word of the run: SLIDE_SOAK_TRACE names each run as it starts.
TEST(Soak, AMillionRandomPollsKeepEveryInvariant) {
  const auto base = static_cast<uint32_t>(EnvOr("SLIDE_SOAK_SEED", 1989));
  const long budget = EnvOr("SLIDE_SOAK_POLLS", 1000000);
  const bool trace = std::getenv("SLIDE_SOAK_TRACE") != nullptr;
  Totals totals;
  const auto start = std::chrono::steady_clock::now();
  while (totals.polls < budget) {
    const uint32_t seed = base + static_cast<uint32_t>(totals.runs);
    if (trace) {
      std::cerr << "soak: the run of seed " << seed << " starts after " << totals.polls << " polls"
                << std::endl;
    }
    SoakRun(seed, budget, totals).Run();
  }
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::ostringstream figure;
  figure << "soak: " << totals.polls << " polls in " << totals.runs << " runs (seeds " << base
         << " to " << base + static_cast<uint32_t>(totals.runs) - 1 << "), states visited:";
  for (int p = 0; p < kPlaces; ++p) {
    figure << (p == 0 ? " " : ", ") << kPlaceNames[p] << " " << totals.visits[p];
  }
  figure << "; ways out:";
  for (int e = 0; e < kExits; ++e) {
    figure << (e == 0 ? " " : ", ") << kExitNames[e] << " " << totals.exits[e];
  }
  figure << "; invariant violations " << totals.violations << "; " << seconds << " s";
  std::cout << figure.str() << std::endl;
  RecordProperty("soak", figure.str());

  std::string reports;
  for (const std::string& r : totals.reports) {
    reports += "\n  " + r;
  }
  EXPECT_EQ(totals.violations, 0) << "replay a run with SLIDE_SOAK_SEED=<seed>:" << reports;
  const long least = budget / 2000;
  for (int p = 0; p < kPlaces; ++p) {
    EXPECT_GE(totals.visits[p], least) << kPlaceNames[p];
  }
  for (Exit e : {kRightButton, kEscapeKey, kQuitItem}) {
    EXPECT_GE(totals.exits[e], budget / 200000) << kExitNames[e];
  }
}

// Positions at the ends of the 16-bit range, held in the main loop, in the File menu and in the
// shuffle: the cells follow the floor of the grid, nothing slides out of turn or out of range.
class DriverEdge : public testing::Test {
 protected:
  static std::vector<PointerEvent> Extremes() {
    std::vector<PointerEvent> states;
    for (int x : {-32768, -32767, -1000, -271, -1, 0, 639, 640, 1000, 32766, 32767}) {
      for (int y : {-32768, -32767, -1, 0, 399, 400, 32767}) {
        states.push_back({x, y, 1});
      }
    }
    return states;
  }

  // Widens the limits at the first poll, sends `prefix` and then the extremes, and checks each
  // extreme at the poll after it with `check`.
  void Play(const scenario::Mouse& prefix, const std::function<void(const PointerEvent&)>& check) {
    scenario::Mouse m = prefix;
    const int first = m.Length() + 1;
    for (const PointerEvent& e : extremes) {
      m.states.push_back(e);
    }
    m.Move(300, 300, 3).Quit();
    run.host.onPoll = [&](platform::MemoryHost& h) {
      if (h.polls == 1) {
        WidenLimits(*run.machine);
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

  const std::vector<PointerEvent> extremes = Extremes();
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
  Play(scenario::Mouse(), [&](const PointerEvent& e) {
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
  Play(scenario::Mouse().Hold(geometry::kEmblemX, geometry::kEmblemY), [](const PointerEvent& e) {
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
  Play(scenario::Mouse().Click(geometry::kLeftBoxX, geometry::kBoxY), [&](const PointerEvent& e) {
    EXPECT_EQ(BoardFault(run.machine->text), "") << e.x << ", " << e.y;
    moves += game.blankCol != lastCol || game.blankRow != lastRow ? 1 : 0;
    lastCol = game.blankCol;
    lastRow = game.blankRow;
  });
  EXPECT_GT(moves, static_cast<int>(extremes.size()) / 2) << "the shuffle went on throughout";
}

}  // namespace
