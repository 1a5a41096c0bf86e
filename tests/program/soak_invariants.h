// What the soak holds the program to after every pass, judged from the input it was sent and from
// what the machine shows; and where the program is waiting, which the player plans by.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/memory_host.h"
#include "machine/machine.h"

namespace soak {

inline const std::string kEscape = "\x1B";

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

// What is wrong with the board, or "" when its sixteen cells hold the fifteen tiles and the empty
// cell where the state says, in an order that legal slides reach from the solved board, and the
// screen shows each of them.
std::string BoardFault(const machine::TextLayer& text);

enum class Menu { kNone, kFile, kSpecial, kUnknown };

// The checks of one program run, with what they remember from poll to poll; each fault they find
// goes to `report`.
class Invariants {
 public:
  explicit Invariants(std::function<void(const std::string&)> report)
      : report_(std::move(report)) {}

  // At every driver poll, before it is answered: checks what the last pass left and says where
  // the program is waiting. `shuffling`: a step of the shuffle ran since the last driver poll.
  Place AtPoll(const machine::Machine& machine, const host::MemoryHost& host, bool shuffling);
  // The input that answers the poll made at `place`.
  void Sent(Place place, const machine::PointerEvent& pointer,
            const std::vector<std::string>& keys);
  // After the program ended with status 0: the way out it took, or kExits, reported, when nothing
  // it was sent ends it. `budgetSpent`: the last right button was the one that spends the budget.
  Exit AtTheEnd(const machine::Machine& machine, const host::MemoryHost& host, bool budgetSpent);

 private:
  void TakeKeys(const machine::Machine& machine);
  Place Check(const machine::Machine& machine, const host::MemoryHost& host, bool shuffling);
  void CheckPointerCell();
  void CheckStrayText(const machine::TextLayer& text);
  void CheckText(const machine::TextLayer& text, Menu menu);

  std::function<void(const std::string&)> report_;
  std::deque<std::string> keys_;  // typed and not yet taken, as the buffer holds them
  std::string lastTaken_;
  std::string menuTitles_;
  std::string title_;
  uint64_t checkedText_ = 0;
  uint64_t checkedFrame_ = 0;
  Place lastPlace_ = kFree;
  bool lastHeld_ = false;
  machine::PointerEvent last_{};
  bool rightSent_ = false;
  bool quitExpected_ = false;
  bool endExpected_ = false;
};

}  // namespace soak
