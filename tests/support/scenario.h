// Scenario harness: the whole program on the memory host, driven by a scripted mouse and keys.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/entry.h"
#include "game/builtin_data.h"
#include "game/game_state.h"
#include "host/memory_host.h"
#include "mouse/mouse.h"
#include "tests/support/geometry.h"

namespace scenario {

inline const std::string kBlank = "\x81\x40";
// The label of tile n, "①" to "⑮".
inline std::string Tile(int n) {
  return {'\x87', static_cast<char>(0x40 + n - 1)};
}

// Pointer states for the memory host, one per driver poll.
class Mouse {
 public:
  // The pointer at (x, y) with no button, for `polls` polls.
  Mouse& Move(int x, int y, int polls = 1) { return Add(x, y, 0, polls); }
  // The left button held at (x, y).
  Mouse& Hold(int x, int y, int polls = 1) { return Add(x, y, 1, polls); }
  // A press at (x, y) seen by one poll, released at the next.
  Mouse& Click(int x, int y) { return Hold(x, y).Move(x, y); }
  // The right button: the way out from every loop; the script's last state repeats, so a script
  // that ends on it ends the program.
  Mouse& Quit() { return Add(0, 0, 2, 1); }
  Mouse& Add(int x, int y, uint16_t buttons, int polls) {
    for (int i = 0; i < polls; ++i) {
      states.push_back({x, y, buttons});
    }
    return *this;
  }
  // Driver polls this script takes before its last state.
  int Length() const { return static_cast<int>(states.size()); }

  std::vector<machine::PointerEvent> states;
};

// The program as it stood when the driver was polled for the n-th time.
struct Snapshot {
  machine::Graphics graphics;
  machine::TextLayer text;
  GameState state;
  int beeps = 0;
  bool pointerVisible = false;

  uint8_t Pixel(int x, int y) const { return graphics.At(x, y); }
  std::string Cell(int col, int row) const { return text.CharacterAt(row + 10, 2 * col + 33); }
  std::string ClockLine() const { return text.Read(16, 33, 12); }
};

struct Session {
  host::MemoryHost host;
  machine::MachineOptions options;
  std::unique_ptr<machine::Machine> machine;
  std::ostringstream err;
  int status = -1;
  std::set<int> snapPolls;
  std::map<int, Snapshot> snaps;

  Session() { host.pollLimit = 20000; }

  // Keeps a snapshot at these driver polls.
  Session& SnapAt(std::initializer_list<int> polls) {
    snapPolls.insert(polls);
    return *this;
  }

  // Runs the program to its end with this pointer script.
  Session& Play(const Mouse& mouse) {
    host.mouse = mouse.states;
    machine = std::make_unique<machine::Machine>(host, options);
    auto userHook = host.onPoll;
    host.onPoll = [this, userHook](host::MemoryHost& h) {
      if (snapPolls.contains(h.polls)) {
        snaps[h.polls] = {machine->graphics, machine->text, game, static_cast<int>(h.beeps.size()),
                          h.pointerVisible};
      }
      if (userHook) {
        userHook(h);
      }
    };
    status = RunEntry(*machine, err);
    return *this;
  }

  const Snapshot& At(int poll) const { return snaps.at(poll); }
  int Beeps() const { return static_cast<int>(host.beeps.size()); }
};

// A machine of the test's own, bound for calling the program's operations one at a time, with the
// program's state as it is before start-up.
class BareMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::BindMachine(&machine);
    game = GameState{};
    ResetMouseModule();
    RestoreData();
  }
  void TearDown() override { machine::BindMachine(nullptr); }

  host::MemoryHost host;
  machine::Machine machine{host};
};

// Opens the driver's limits to the whole 16-bit range, so that every position the host sends
// reaches the program as it was sent. Start-up resets the driver twice, so this comes after.
inline void WidenLimits(machine::Machine& machine) {
  for (int16_t function : {7, 8}) {
    int16_t number = 0x33;
    const RegisterRecord in{function, 0, -32768, 32767, 0, 0, 0, 0};
    RegisterRecord out;
    machine.CallInterrupt(number, in, out);
  }
}

// Polls 1 to 3: "⑮" slid right, then a shuffle that a key waiting at poll 3 stops before it moves:
// a game armed on a board one slide from solved.
inline Mouse ArmedGame(Session& run) {
  run.host.keys.insert({3, "x"});
  return Mouse()
      .Click(geometry::CellX(3), geometry::CellY(4))
      .Hold(geometry::kLeftBoxX, geometry::kBoxY);
}

}  // namespace scenario
